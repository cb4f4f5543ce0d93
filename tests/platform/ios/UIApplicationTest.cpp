/*
 * Exercises the application life cycle and the rules for turning the interface, using delegates
 * that record or control what happens. Main launches a delegate by name and runs the dispatcher
 * until Terminate, while Launch returns at once and leaves the application running for the test to
 * drive. The delegates write to one journal, whose order shows the sequence of callbacks. The
 * journal, device and shared application outlive a single test, so the fixture clears them.
 */
#include "platform/ios/NSNumber.h"
#include "platform/ios/UIApplication.h"
#include "platform/ios/UIDevice.h"
#include "platform/ios/UIWindow.h"
#include "platform/tasks/Dispatcher.h"
#include "platform/tasks/UiLoop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Platform::iOS;
using Platform::Dispatcher;

namespace {

// What the test delegates saw, in order.
std::vector<std::string>& Journal() {
    // Built on first use and kept for the whole process, which is why SetUp clears it.
    static std::vector<std::string> journal;
    return journal;
}

class RecordingDelegate : public UIApplicationDelegate {
public:
    bool FinishedLaunching(UIApplication& application, const NSDictionary& options) override {
        // The option count is recorded to show that a launch through Main passes an empty
        // dictionary.
        Journal().push_back("launched " + application.Arguments().at(0) + " options " + std::to_string(options.size()));
        // Work posted while launching runs once the dispatcher runs; here it closes the app.
        Dispatcher::Main()->Post([] {
            Journal().push_back("posted action ran");
            // Without this call Main would go on running the dispatcher and the test would not
            // return.
            UIApplication::SharedApplication()->Terminate();
        });
        return true;
    }
    void WillTerminate(UIApplication&) override { Journal().push_back("will terminate"); }
};

class FailingDelegate : public UIApplicationDelegate {
public:
    bool FinishedLaunching(UIApplication&, const NSDictionary&) override { throw std::runtime_error("no launch"); }
    // Writes to the journal so that an unwanted call after the failed launch would be noticed.
    void WillTerminate(UIApplication&) override { Journal().push_back("will terminate"); }
};

// Supports what the test says; counts how often it was asked.
class MaskDelegate : public UIApplicationDelegate {
public:
    UIInterfaceOrientationMask GetSupportedInterfaceOrientations(UIApplication&, UIWindow* window) override {
        ++asked;
        // Overwritten on each query, so it tells only about the latest one.
        askedWithWindow = window != nullptr;
        return mask;
    }
    // Tests change this while the application runs; the change has no effect on the interface
    // until the delegate is asked again.
    UIInterfaceOrientationMask mask = UIInterfaceOrientationMask::Portrait;
    int asked = 0;
    bool askedWithWindow = false;
};

class UIApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        UIDevice::CurrentDevice().ResetForTesting();
        UIApplication::RegisterDelegateClass<RecordingDelegate>("RecordingDelegate");
        UIApplication::RegisterDelegateClass<FailingDelegate>("FailingDelegate");
        UIApplication::RegisterDelegateClass<MaskDelegate>("MaskDelegate");
    }
    void TearDown() override {
        // Tests that use Launch leave their application running. Only one may exist at a time, so
        // the next launch would otherwise be refused.
        if (auto application = UIApplication::SharedApplication())
            application->Terminate();
        UIDevice::CurrentDevice().ResetForTesting();
    }
};

} // namespace

TEST_F(UIApplicationTest, MainLaunchesTheNamedDelegateAndRunsTheDispatcherUntilTerminate) {
    // Compared by pointer after the run, which also works if no main dispatcher was set.
    auto before = Dispatcher::Main();
    EXPECT_EQ(UIApplication::Main({"fieldapp"}, std::nullopt, "RecordingDelegate"), 0);
    // The posted action comes after the launch entry because posting only queues it; "will
    // terminate" is last because the action itself calls Terminate.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"launched fieldapp options 0", "posted action ran", "will terminate"}));
    EXPECT_EQ(UIApplication::SharedApplication(), nullptr);
    EXPECT_EQ(Dispatcher::Main(), before) << "Main puts the previous main dispatcher back";

    // Closed applications make room for the next launch.
    Journal().clear();
    // Naming "UIApplication" explicitly is accepted just like leaving the class out; another class
    // name is refused in the next test.
    EXPECT_EQ(UIApplication::Main({"again"}, "UIApplication", "RecordingDelegate"), 0);
    EXPECT_EQ(Journal().front(), "launched again options 0");
}

TEST_F(UIApplicationTest, BadClassNamesAndSecondApplicationsAreRefused) {
    // Neither bad name may leave an application behind, since the Launch that follows has to
    // succeed.
    EXPECT_THROW(UIApplication::Main({"x"}, std::nullopt, "NoSuchDelegate"), std::invalid_argument);
    EXPECT_THROW(UIApplication::Main({"x"}, "CustomApplication", "RecordingDelegate"), std::invalid_argument);
    auto running = UIApplication::Launch({"x"}, std::nullopt, "MaskDelegate");
    EXPECT_THROW(UIApplication::Main({"x"}, std::nullopt, "MaskDelegate"), std::logic_error);
    // The refused second launch must leave the running application in place.
    EXPECT_EQ(UIApplication::SharedApplication(), running);
    // MaskDelegate writes nothing here, so an entry could only mean that RecordingDelegate was
    // launched despite the bad class name.
    EXPECT_TRUE(Journal().empty());
}

TEST_F(UIApplicationTest, FailedLaunchEndsTheApplication) {
    auto before = Dispatcher::Main();
    // The delegate's own exception type reaches the caller of Main, and the previous dispatcher is
    // put back on this path too.
    EXPECT_THROW(UIApplication::Main({"x"}, std::nullopt, "FailingDelegate"), std::runtime_error);
    EXPECT_EQ(UIApplication::SharedApplication(), nullptr);
    EXPECT_EQ(Dispatcher::Main(), before);
    EXPECT_TRUE(Journal().empty()) << "no WillTerminate for a launch that never finished";
}

TEST_F(UIApplicationTest, InterfaceTurnsOnlyToWhatTheDelegateSupports) {
    // Each mask bit is 1 shifted by the orientation's number: portrait is 1 and gives 2, while the
    // two landscapes are 3 and 4 and give 8 + 16 = 24.
    static_assert(static_cast<int>(UIInterfaceOrientationMask::Portrait) == 2);
    static_assert(static_cast<int>(UIInterfaceOrientationMask::Landscape) == 24);
    auto application = UIApplication::Launch({"x"}, std::nullopt, "MaskDelegate");
    auto& delegate = static_cast<MaskDelegate&>(*application->Delegate());
    auto window = std::make_shared<UIWindow>();
    // A key window is needed for the delegate to be asked with a window, which askedWithWindow
    // checks below.
    window->MakeKeyAndVisible();
    EXPECT_EQ(application->KeyWindow(), window);
    auto& device = UIDevice::CurrentDevice();
    const auto landscapeRight = NSNumber::FromInt32(4);
    const auto portrait = NSNumber::FromInt32(1);

    // Forced to landscape while only portrait is supported: the device turns, the interface does not.
    device.SetValueForKey(landscapeRight, UIDevice::OrientationKey);
    EXPECT_EQ(device.Orientation(), UIDeviceOrientation::LandscapeRight);
    EXPECT_EQ(application->InterfaceOrientation(), UIInterfaceOrientation::Portrait);
    // The count starts at zero with the delegate, so launching and showing the window did not ask;
    // turning the device asked once.
    EXPECT_EQ(delegate.asked, 1);
    EXPECT_TRUE(delegate.askedWithWindow);

    // Once landscape is supported, the next attempt follows the device: device right is interface left.
    delegate.mask = UIInterfaceOrientationMask::Landscape;
    // Changing the mask notifies nobody, so the attempt has to be made explicitly. The device is
    // still at 4 from the step above.
    application->AttemptRotationToDeviceOrientation();
    EXPECT_EQ(application->InterfaceOrientation(), UIInterfaceOrientation::LandscapeLeft);

    // Portrait no longer supported by the time the device is forced back: the interface stays put ...
    device.SetValueForKey(portrait, UIDevice::OrientationKey);
    EXPECT_EQ(application->InterfaceOrientation(), UIInterfaceOrientation::LandscapeLeft);
    // ... and follows as soon as the delegate allows portrait again.
    delegate.mask = UIInterfaceOrientationMask::Portrait;
    // The device already stands in portrait, so only the delegate's answer held the interface
    // back.
    application->AttemptRotationToDeviceOrientation();
    EXPECT_EQ(application->InterfaceOrientation(), UIInterfaceOrientation::Portrait);

    // An interface left in an orientation the delegate dropped turns to one it supports, whatever the device.
    delegate.mask = UIInterfaceOrientationMask::Landscape;
    // This first brings the interface to landscape, which the mask allows, so that there is an
    // unsupported orientation to leave once the mask changes.
    device.SetValueForKey(landscapeRight, UIDevice::OrientationKey);
    device.SetValueForKey(NSNumber::FromInt32(5), UIDevice::OrientationKey); // face up: no opinion
    delegate.mask = UIInterfaceOrientationMask::Portrait;
    application->AttemptRotationToDeviceOrientation();
    // Face up names no interface orientation, so the turn to portrait can only come from the mask.
    EXPECT_EQ(application->InterfaceOrientation(), UIInterfaceOrientation::Portrait);
}

TEST_F(UIApplicationTest, DeviceKeysAndNumbersAreChecked) {
    auto& device = UIDevice::CurrentDevice();
    EXPECT_THROW(device.SetValueForKey(NSNumber::FromInt32(1), "Orientation"), std::invalid_argument);
    // Device orientations run from 0 to 6, so 7 and -1 are the nearest values outside the range.
    EXPECT_THROW(device.SetValueForKey(NSNumber::FromInt32(7), UIDevice::OrientationKey), std::out_of_range);
    EXPECT_THROW(device.SetValueForKey(NSNumber::FromInt32(-1), UIDevice::OrientationKey), std::out_of_range);
    // A refused value must not be stored: the orientation is still the one set by the reset.
    EXPECT_EQ(device.Orientation(), UIDeviceOrientation::Portrait);
    // Without a running application only the device turns.
    device.SetValueForKey(NSNumber::FromInt32(4), UIDevice::OrientationKey);
    EXPECT_EQ(device.Orientation(), UIDeviceOrientation::LandscapeRight);
}

TEST_F(UIApplicationTest, SafeAreaInsetsAreTheDevicesAndConfigurable) {
    auto& device = UIDevice::CurrentDevice();
    EXPECT_EQ(device.SafeAreaInsets(), (UIEdgeInsets{47, 0, 34, 0})) << "a phone with a home indicator";
    device.SetSafeAreaInsets({20, 0, 0, 0});
    // A window that was never shown reports the new insets, so they come from the device and not
    // from being made visible.
    EXPECT_EQ(UIWindow().SafeAreaInsets(), (UIEdgeInsets{20, 0, 0, 0}));
    device.ResetForTesting();
    // The reset restores the default insets, which keeps this test's values from reaching the next
    // one.
    EXPECT_EQ(device.SafeAreaInsets().Bottom, 34);
}
