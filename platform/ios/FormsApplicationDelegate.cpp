/*
 * Ties the framework's application to the platform's launch and close. FinishedLaunching puts up
 * the key window, subscribes to the application's modal and main-page changes, walks the page tree
 * and then starts the application. Those changes, and the pushes and pops of each navigation page
 * found on a walk, lead to StacksChanged, which walks the tree again and lets the interface turn.
 * LoadApplication has to come first, since the walks use application_ unchecked.
 */
#include "platform/ios/FormsApplicationDelegate.h"

#include "platform/forms/Application.h"
#include "platform/forms/NavigationPage.h"
#include "platform/ios/StatePropertiesStore.h"
#include "platform/ios/UIApplication.h"
#include "platform/ios/UIDevice.h"
#include "platform/ios/UIWindow.h"

#include <stdexcept>

namespace Platform::iOS {

FormsApplicationDelegate::FormsApplicationDelegate() {
    if (!Forms::Application::PropertiesStore())
        Forms::Application::SetPropertiesStore(std::make_shared<StatePropertiesStore>());
}

FormsApplicationDelegate::~FormsApplicationDelegate() = default;

void FormsApplicationDelegate::LoadApplication(std::shared_ptr<Forms::Application> application) {
    if (!application)
        throw std::invalid_argument("LoadApplication: no application");
    application_ = std::move(application);
}

bool FormsApplicationDelegate::FinishedLaunching(UIApplication& application, const NSDictionary&) {
    if (!application_)
        throw std::logic_error("FinishedLaunching: LoadApplication was not called");
    auto window = std::make_shared<UIWindow>();
    SetWindow(window);
    window->MakeKeyAndVisible();

    auto changed = [this](Forms::BindableObject&, const auto&) { StacksChanged(); };
    subscriptions_.emplace_back(application_->ModalPushed.Subscribe(changed));
    subscriptions_.emplace_back(application_->ModalPopped.Subscribe(changed));
    subscriptions_.emplace_back(
        application_->PropertyChanged.Subscribe([this](Forms::BindableObject&, const Forms::PropertyChangedEventArgs& args) {
            if (args.PropertyName == "MainPage")
                StacksChanged();
        }));
    // Runs before SendStart so that pages already in the tree have their insets, and navigation
    // pages are followed, when the application starts.
    FollowPages();
    application_->SendStart();
    // The page on top now decides the first orientation.
    application.AttemptRotationToDeviceOrientation();
    return true;
}

void FormsApplicationDelegate::WillTerminate(UIApplication&) {
    if (application_ && application_->IsRunning())
        application_->SendSleep();
}

void FormsApplicationDelegate::StacksChanged() {
    FollowPages();
    // SharedApplication is null once the application has closed; a stack change after that only
    // updates the pages.
    if (auto application = UIApplication::SharedApplication())
        application->AttemptRotationToDeviceOrientation();
}

void FormsApplicationDelegate::FollowPages() {
    // Expired entries go first. A new navigation page can be allocated at a destroyed one's
    // address, and the stale key would make FollowPage skip its subscriptions.
    std::erase_if(followed_, [](const auto& entry) { return entry.second.expired(); });
    for (const auto& child : application_->LogicalChildren())
        FollowPage(child);
}

void FormsApplicationDelegate::FollowPage(const std::shared_ptr<Forms::Element>& element) {
    auto* page = dynamic_cast<Forms::Page*>(element.get());
    if (page == nullptr)
        return;
    auto insets = UIDevice::CurrentDevice().SafeAreaInsets();
    // The argument order differs from the member order of UIEdgeInsets: the default top 47 and
    // bottom 34 are passed as 0, 47, 0, 34.
    page->SetSafeAreaInsets(Forms::Thickness(insets.Left, insets.Top, insets.Right, insets.Bottom));
    if (auto navigation = std::dynamic_pointer_cast<Forms::NavigationPage>(element);
        navigation && !followed_.contains(navigation.get())) {
        // Each stack change walks the whole tree again, so without this entry a page would be
        // subscribed once per walk and a single push would run StacksChanged several times.
        followed_.emplace(navigation.get(), navigation);
        auto changed = [this](Forms::BindableObject&, const Forms::NavigationEventArgs&) { StacksChanged(); };
        subscriptions_.emplace_back(navigation->Pushed.Subscribe(changed));
        subscriptions_.emplace_back(navigation->Popped.Subscribe(changed));
    }
    // Pages hold pages only through navigation stacks; the views inside a page need no insets.
    for (const auto& child : page->LogicalChildren())
        FollowPage(child);
}

} // namespace Platform::iOS
