#pragma once

#include "platform/ios/UIApplicationDelegate.h"
#include "platform/ios/UIInterfaceOrientation.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Platform::iOS {

class MainLoop;
class UIWindow;

// The running application: its delegate, its key window and the orientation of its interface. There is at
// most one at a time (SharedApplication).
class UIApplication : public std::enable_shared_from_this<UIApplication> {
public:
    using DelegateFactory = std::function<std::shared_ptr<UIApplicationDelegate>()>;

    // Registers an application delegate class under its class name, for Main to create by that name. The app
    // registers its classes from one explicit call before Main; registering a name again replaces it.
    static void RegisterDelegateClass(const std::string& className, DelegateFactory factory);
    template <class Delegate>
    static void RegisterDelegateClass(const std::string& className) {
        RegisterDelegateClass(className, [] { return std::make_shared<Delegate>(); });
    }

    // The program's entry into the platform: creates the application (principalClassName std::nullopt or
    // "UIApplication": the default class, the only one) and the delegate registered under delegateClassName,
    // calls the delegate's FinishedLaunching on this thread, then runs a new main loop (MainLoop; its UI
    // dispatcher installed as the main one) on this thread until Terminate. Returns 0 then. Throws std::invalid_argument for an unknown
    // class name and std::logic_error while another application runs; an exception from FinishedLaunching
    // ends the application and leaves Main.
    static int Main(std::vector<std::string> args, std::optional<std::string> principalClassName,
                    const std::string& delegateClassName);

    // For tests that own the UI dispatcher: Main without running a dispatcher. The calling thread is the UI
    // thread; Terminate ends the application.
    static std::shared_ptr<UIApplication> Launch(std::vector<std::string> args,
                                                 std::optional<std::string> principalClassName,
                                                 const std::string& delegateClassName);

    // The running application, or null.
    [[nodiscard]] static std::shared_ptr<UIApplication> SharedApplication();

    [[nodiscard]] const std::vector<std::string>& Arguments() const { return arguments_; }
    [[nodiscard]] std::shared_ptr<UIApplicationDelegate> Delegate() const { return delegate_; }
    [[nodiscard]] std::shared_ptr<UIWindow> KeyWindow() const;
    void SetKeyWindow(std::shared_ptr<UIWindow> window);

    [[nodiscard]] UIInterfaceOrientation InterfaceOrientation() const;
    // The delegate's answer for the key window.
    [[nodiscard]] UIInterfaceOrientationMask SupportedInterfaceOrientations();
    // Turns the interface to follow the device when the delegate supports that orientation; when it supports
    // neither that nor the current one, to the first it supports of portrait, landscape left, landscape right,
    // upside down. Called when the device turns; the UI layer calls it when the pages on top change.
    void AttemptRotationToDeviceOrientation();

    // Closes the application: the delegate's WillTerminate, then the UI dispatcher that Main runs stops and
    // SharedApplication is empty again. Call on the UI thread; a second call does nothing.
    void Terminate();

private:
    UIApplication(std::vector<std::string> arguments, std::shared_ptr<UIApplicationDelegate> delegate);

    static std::shared_ptr<UIApplication> Create(std::vector<std::string> args,
                                                 const std::optional<std::string>& principalClassName,
                                                 const std::string& delegateClassName);
    void FinishLaunching();
    // Unregisters the application and stops the dispatcher that Main runs.
    void Close() noexcept;

    std::vector<std::string> arguments_;
    std::shared_ptr<UIApplicationDelegate> delegate_;
    std::weak_ptr<MainLoop> loop_;
    // NOTE: the UI thread changes these; a test thread may read them while the loop runs.
    mutable std::mutex mutex_;
    std::shared_ptr<UIWindow> keyWindow_;
    UIInterfaceOrientation interfaceOrientation_ = UIInterfaceOrientation::Portrait;
    bool terminated_ = false;
};

} // namespace Platform::iOS
