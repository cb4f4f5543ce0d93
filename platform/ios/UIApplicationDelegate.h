#pragma once

#include "platform/ios/UIInterfaceOrientation.h"

#include <map>
#include <memory>
#include <string>

namespace Platform::iOS {

class UIApplication;
class UIWindow;

// The options a launch was started with (empty for an ordinary launch).
using NSDictionary = std::map<std::string, std::string>;

// The object the application reports its life to and asks its questions of. UIApplication::Main creates one,
// by the class name it was given, and keeps it for the application's life.
class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;

    // Called once, on the UI thread, before the UI dispatcher starts running. The answer is ignored for an
    // ordinary launch, as the platform does.
    virtual bool FinishedLaunching(UIApplication& application, const NSDictionary& launchOptions);

    // Which interface orientations the window may take now; asked whenever the device turns or a rotation is
    // attempted. By default every orientation but upside down.
    virtual UIInterfaceOrientationMask GetSupportedInterfaceOrientations(UIApplication& application,
                                                                         UIWindow* forWindow);

    // Called on the UI thread when the application is closed, before the UI dispatcher stops.
    virtual void WillTerminate(UIApplication& application);

    // The window the delegate shows (set by whoever creates it; a plain delegate has none).
    [[nodiscard]] std::shared_ptr<UIWindow> Window() const { return window_; }
    void SetWindow(std::shared_ptr<UIWindow> window) { window_ = std::move(window); }

private:
    std::shared_ptr<UIWindow> window_;
};

} // namespace Platform::iOS
