/*
 * Takes one application at a time from a registered delegate factory to its end. Main and Launch
 * share Create, which makes the delegate and registers the application, and FinishLaunching; Main
 * also sets up a loop and its dispatcher. Terminate and a failed launch both finish in Close,
 * which clears the registration and quits the loop. The registry's mutex guards the factories and
 * the running application, while each application's own mutex guards its key window, orientation
 * and terminated flag. Neither is held while a factory or a delegate method is called.
 */
#include "platform/ios/UIApplication.h"

#include "platform/ios/UIDevice.h"
#include "platform/ios/UIWindow.h"
#include "platform/ios/MainLoop.h"
#include "platform/tasks/Dispatcher.h"

#include <map>
#include <stdexcept>

namespace Platform::iOS {
namespace {

constexpr const char* DefaultPrincipalClass = "UIApplication";

struct Registry {
    std::mutex mutex;
    std::map<std::string, UIApplication::DelegateFactory, std::less<>> delegates;
    // A strong reference: it keeps the application alive until Close even if the caller of Launch
    // drops the returned pointer.
    std::shared_ptr<UIApplication> running;
};

Registry& Classes() {
    static Registry registry;
    return registry;
}

} // namespace

void UIApplication::RegisterDelegateClass(const std::string& className, DelegateFactory factory) {
    if (className.empty() || !factory)
        throw std::invalid_argument("a delegate class needs a name and a factory");
    auto& registry = Classes();
    std::lock_guard lock(registry.mutex);
    registry.delegates[className] = std::move(factory);
}

UIApplication::UIApplication(std::vector<std::string> arguments, std::shared_ptr<UIApplicationDelegate> delegate)
    : arguments_(std::move(arguments)), delegate_(std::move(delegate)) {}

std::shared_ptr<UIApplication> UIApplication::Create(std::vector<std::string> args,
                                                     const std::optional<std::string>& principalClassName,
                                                     const std::string& delegateClassName) {
    // Null, an empty name and the default name are all accepted; another name is refused before a
    // delegate is made.
    if (principalClassName && !principalClassName->empty() && *principalClassName != DefaultPrincipalClass)
        throw std::invalid_argument("no principal class '" + *principalClassName + "'");
    auto& registry = Classes();
    DelegateFactory factory;
    {
        std::lock_guard lock(registry.mutex);
        if (registry.running)
            throw std::logic_error("an application is already running");
        auto found = registry.delegates.find(delegateClassName);
        if (found == registry.delegates.end())
            throw std::invalid_argument("no application delegate class registered as '" + delegateClassName + "'");
        // Copied so that the factory can run unlocked: a delegate's constructor may call
        // SharedApplication, which takes this same mutex.
        factory = found->second;
    }
    auto delegate = factory();
    if (!delegate)
        throw std::logic_error("the factory of '" + delegateClassName + "' made no delegate");
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<UIApplication> application(new UIApplication(std::move(args), std::move(delegate)));
    std::lock_guard lock(registry.mutex);
    // Checked again because the lock was released while the factory ran, and another application
    // may have been registered meanwhile. This check and the registration share one lock, so two
    // calls cannot both succeed.
    if (registry.running)
        throw std::logic_error("an application is already running");
    registry.running = application;
    return application;
}

void UIApplication::FinishLaunching() {
    try {
        // The answer only matters for launches that open a document or a link, which this platform has not.
        (void)delegate_->FinishedLaunching(*this, NSDictionary{});
    } catch (...) {
        // A launch that failed is over: no WillTerminate for a delegate that never finished launching.
        {
            std::lock_guard lock(mutex_);
            terminated_ = true;
        }
        Close();
        throw;
    }
}

std::shared_ptr<UIApplication> UIApplication::Launch(std::vector<std::string> args,
                                                     std::optional<std::string> principalClassName,
                                                     const std::string& delegateClassName) {
    auto application = Create(std::move(args), principalClassName, delegateClassName);
    application->FinishLaunching();
    return application;
}

int UIApplication::Main(std::vector<std::string> args, std::optional<std::string> principalClassName,
                        const std::string& delegateClassName) {
    auto application = Create(std::move(args), principalClassName, delegateClassName);
    auto loop = MainLoop::Create();
    // Kept so that the earlier dispatcher is put back both after a normal end and when launching
    // or running throws.
    auto previous = Dispatcher::Main();
    Dispatcher::SetMain(loop->UiDispatcher());
    // Set before launching, so that a Terminate during FinishedLaunching reaches the loop; its
    // Quit then makes the later Run return at once. The member is weak, and the local pointer
    // keeps the loop alive while Main runs.
    application->loop_ = loop;
    try {
        application->FinishLaunching();
        loop->Run(*application);
        // The loop also stops for a Quit from elsewhere: the application ends with it either way.
        application->Terminate();
    } catch (...) {
        Dispatcher::SetMain(previous);
        throw;
    }
    Dispatcher::SetMain(previous);
    return 0;
}

std::shared_ptr<UIApplication> UIApplication::SharedApplication() {
    auto& registry = Classes();
    std::lock_guard lock(registry.mutex);
    return registry.running;
}

std::shared_ptr<UIWindow> UIApplication::KeyWindow() const {
    std::lock_guard lock(mutex_);
    return keyWindow_;
}

void UIApplication::SetKeyWindow(std::shared_ptr<UIWindow> window) {
    std::lock_guard lock(mutex_);
    keyWindow_ = std::move(window);
}

UIInterfaceOrientation UIApplication::InterfaceOrientation() const {
    std::lock_guard lock(mutex_);
    return interfaceOrientation_;
}

UIInterfaceOrientationMask UIApplication::SupportedInterfaceOrientations() {
    auto window = KeyWindow();
    // The local pointer keeps the window alive during the call. The delegate gets null while no
    // window has been made key.
    return delegate_->GetSupportedInterfaceOrientations(*this, window.get());
}

void UIApplication::AttemptRotationToDeviceOrientation() {
    // The delegate is asked without the lock held: it walks the UI's pages and may log.
    auto mask = SupportedInterfaceOrientations();
    auto wanted = InterfaceOrientationFor(UIDevice::CurrentDevice().Orientation());
    std::lock_guard lock(mutex_);
    // For example, a device held landscape-left wants interface landscape-right, value 3 and so
    // bit 8. The default mask is 2 + 8 + 16 = 26, which contains 8, and the interface turns.
    if (Supports(mask, wanted)) {
        interfaceOrientation_ = wanted;
        return;
    }
    // Also reached when the device lies flat: wanted is then Unknown, which no mask supports, so a
    // current orientation that is still allowed stays.
    if (Supports(mask, interfaceOrientation_))
        return;
    // With the device and interface upright and a Landscape mask of 8 + 16 = 24, portrait fails
    // and landscape left, bit 16, is taken. A mask with none of the four bits leaves the
    // orientation unchanged.
    for (auto fallback : {UIInterfaceOrientation::Portrait, UIInterfaceOrientation::LandscapeLeft,
                          UIInterfaceOrientation::LandscapeRight, UIInterfaceOrientation::PortraitUpsideDown}) {
        if (Supports(mask, fallback)) {
            interfaceOrientation_ = fallback;
            return;
        }
    }
}

void UIApplication::Terminate() {
    {
        std::lock_guard lock(mutex_);
        if (terminated_)
            return;
        // Set before the delegate is called, so a Terminate from inside WillTerminate returns at
        // once, as does the one Main makes after the loop has ended.
        terminated_ = true;
    }
    // Keeps this object alive through the delegate's call even when the registry held the last reference.
    auto self = shared_from_this();
    try {
        delegate_->WillTerminate(*this);
    } catch (...) {
        // An exception from the delegate still unregisters the application and stops the loop;
        // otherwise Create would go on refusing a new application.
        Close();
        throw;
    }
    Close();
}

void UIApplication::Close() noexcept {
    {
        auto& registry = Classes();
        std::lock_guard lock(registry.mutex);
        if (registry.running.get() == this)
            registry.running.reset();
    }
    // Empty for an application started by Launch, which has no loop to quit.
    if (auto loop = loop_.lock())
        loop->Quit();
}

} // namespace Platform::iOS
