#pragma once

#include "platform/forms/Page.h"
#include "platform/ios/FormsApplicationDelegate.h"

#include <functional>
#include <memory>

class App;

// The application delegate that UIKit creates under the class name "AppDelegate". At launch it registers the
// app's services, initialises the platform components and loads the application object; afterwards it tells
// the platform which interface orientations the window supports: portrait, except landscape while the
// visible page's type name holds LandscapePageWord (the barcode-scanner page).
class AppDelegate : public Platform::iOS::FormsApplicationDelegate {
public:
    static constexpr const char* ClassName = "AppDelegate";

    // Registers the class with UIApplication under ClassName.
    static void Register();

    // The initialisation of the app's components that the libraries built on this one provide (the markup
    // registration of the reusable views), run at launch right after the UI framework's. The executable
    // installs it before the application starts; none by default.
    static void SetComponentInitialisation(std::function<void()> initialise);

    // The factory of the page at the root of the application's navigation page (the screens library's
    // CreateRootPage). The executable installs it before the application starts; launching without one throws
    // std::logic_error.
    using RootPageFactory = std::function<std::shared_ptr<Platform::Forms::Page>()>;
    static void SetRootPageFactory(RootPageFactory factory);

    bool FinishedLaunching(Platform::iOS::UIApplication& application,
                           const Platform::iOS::NSDictionary& launchOptions) override;

    // Portrait (2) or landscape left and right (24), nothing else.
    Platform::iOS::UIInterfaceOrientationMask GetSupportedInterfaceOrientations(
        Platform::iOS::UIApplication& application, Platform::iOS::UIWindow* forWindow) override;

    // The page the user sees, found by walking the navigation stacks down from page: the top modal page when
    // there is one, else the top page of the navigation stack. Never fails: an error while walking is logged
    // and the page that was being walked is the answer.
    static std::shared_ptr<Platform::Forms::Page> GetVisiblePage(std::shared_ptr<Platform::Forms::Page> page);

    // The application object, from launch on; null before.
    const std::shared_ptr<App>& Application() const { return app_; }

private:
    std::shared_ptr<App> app_;
};
