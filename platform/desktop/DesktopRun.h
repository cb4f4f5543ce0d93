#pragma once

#include "platform/desktop/LayoutCheck.h"
#include "platform/forms/Forward.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Desktop {

class ScreenWidget;

// Whether a window can be opened: a display to show it on (X11 or Wayland), or a Qt platform named in
// QT_QPA_PLATFORM.
bool HasDisplay();

// Makes UIApplication::Main run the application in the phone window on Qt's event loop: the UI dispatcher on
// that loop, text measured with the window's fonts, real dialogs for every application, and the desktop
// camera. Main returns when the window is closed. Call before UIApplication::Main, on the thread that calls it.
void UseWindow(const std::string& windowTitle);

// Starts Qt on its off-screen platform, which needs no display, unless Qt runs already; from then on text is
// measured with the fonts the renderer paints with. For screenshots and tests; call on the UI thread.
void StartOffscreen();

// The screen of an application drawn off screen, as the window would show it.
class OffscreenScreen {
public:
    OffscreenScreen();
    ~OffscreenScreen();
    OffscreenScreen(const OffscreenScreen&) = delete;
    OffscreenScreen& operator=(const OffscreenScreen&) = delete;

    void Show(const std::shared_ptr<Forms::Application>& application);
    ScreenWidget& Widget() { return *screen_; }

    // Runs Qt's pending events and layout, then draws the screen.
    QImage Render();
    // Render, written as a PNG file; false when it cannot be written.
    bool Save(const std::filesystem::path& file);
    // Runs Qt's pending events and layout, then looks for text that does not fit and elements outside the
    // window (see CheckLayout).
    std::vector<LayoutFault> CheckLayout();

private:
    std::unique_ptr<ScreenWidget> screen_;
};

} // namespace Platform::Desktop
