#pragma once

#include "platform/forms/Event.h"
#include "platform/ios/UIApplicationDelegate.h"

#include <map>
#include <memory>
#include <vector>

namespace Platform::Forms {
class Application;
class Element;
class NavigationPage;
} // namespace Platform::Forms

namespace Platform::iOS {

// The application delegate of an app written with the UI framework: it shows the framework's application in
// the window. Constructing it installs the state database as the store of the application property
// dictionary, unless a store is installed already, so the dictionary is persistent before any application
// object exists.
//
// After launching it keeps the pages in step with the device: every page in the application's tree carries
// the device's safe-area insets before it appears, and each change of a navigation or modal stack lets the
// interface turn to what the delegate now supports.
class FormsApplicationDelegate : public UIApplicationDelegate {
public:
    FormsApplicationDelegate();
    ~FormsApplicationDelegate() override;

    // The application to show; before FinishedLaunching.
    void LoadApplication(std::shared_ptr<Forms::Application> application);
    [[nodiscard]] std::shared_ptr<Forms::Application> LoadedApplication() const { return application_; }

    // Creates the window and makes it key and visible, then starts the application (its main page appears).
    // Returns true. Throws std::logic_error when no application was loaded.
    bool FinishedLaunching(UIApplication& application, const NSDictionary& launchOptions) override;

    // The application goes to sleep.
    void WillTerminate(UIApplication& application) override;

private:
    // Gives every page the insets and follows every navigation page now in the tree.
    void FollowPages();
    void FollowPage(const std::shared_ptr<Forms::Element>& element);
    void StacksChanged();

    std::shared_ptr<Forms::Application> application_;
    std::vector<Forms::ScopedSubscription> subscriptions_;
    // Navigation pages already followed; the weak pointer tells a page that has gone from a new one that got
    // its address.
    std::map<const Forms::NavigationPage*, std::weak_ptr<Forms::NavigationPage>> followed_;
};

} // namespace Platform::iOS
