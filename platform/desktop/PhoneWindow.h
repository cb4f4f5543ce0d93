#pragma once

#include "platform/forms/Forward.h"

#include <QWidget>

#include <memory>

namespace Platform::Desktop {

class DesktopCamera;
class ScreenWidget;

// The phone on the desktop: a window as large as the phone's screen in points (390x844 upright), which turns
// to landscape and back with the interface orientation. Its context menu points the camera's viewfinder at
// the sample photos or at a picture file, and takes the hardware back action; Escape is back too.
class PhoneWindow final : public QWidget {
public:
    // camera may be null (then the menu has no camera entries).
    PhoneWindow(std::shared_ptr<Forms::Application> application, std::shared_ptr<DesktopCamera> camera);
    ~PhoneWindow() override;

    ScreenWidget& Screen() const { return *screen_; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Back();

    std::weak_ptr<Forms::Application> application_;
    std::shared_ptr<DesktopCamera> camera_;
    ScreenWidget* screen_;
};

} // namespace Platform::Desktop
