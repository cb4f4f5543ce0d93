/*
 * Launches a UIApplication whose delegate loads a Forms application, and checks what passes
 * between the two: insets, orientation, sleep and saved properties. Launch creates the delegate
 * from its registered name and calls FinishedLaunching, which loads the application; the test then
 * runs the loop by hand so that queued work takes effect. The main dispatcher, properties store,
 * device and shared application are process-wide, so the fixture resets them around each test.
 * Assertions about pages hold only after the loop has run until idle.
 */
#include "platform/forms/Application.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/NavigationPage.h"
#include "platform/ios/FormsApplicationDelegate.h"
#include "platform/ios/NSNumber.h"
#include "platform/ios/StatePropertiesStore.h"
#include "platform/ios/UIApplication.h"
#include "platform/ios/UIDevice.h"
#include "platform/ios/UIWindow.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/StateDatabase.h"
#include "platform/storage/TemporaryDataDirectory.h"
#include "platform/tasks/UiLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace Platform::iOS;
namespace Forms = Platform::Forms;
namespace Storage = Platform::Storage;

namespace {

// A page that records the safe-area insets it had when it appeared.
class InsetsPage : public Forms::ContentPage {
public:
    InsetsPage() {
        // The insets are read inside the event, so insets delivered after the page appeared would
        // show up as a wrong entry.
        subscription_ = Appearing.Subscribe(
            [this](Forms::BindableObject&, const Forms::EventArgs&) { insetsWhenAppearing.push_back(SafeAreaInsets()); });
    }
    // One entry is added per appearance, so comparing the whole vector also proves that the page
    // appeared exactly once.
    std::vector<Forms::Thickness> insetsWhenAppearing;

private:
    // Members are destroyed in reverse order, so the subscription goes before the vector its
    // handler appends to.
    Forms::ScopedSubscription subscription_;
};

// The one page that may turn the interface to landscape.
class LandscapeOnlyPage : public Forms::ContentPage {};

class TestApplication : public Forms::Application {
public:
    // The inner assignment both stores the page in root and passes it on, so tests can reach the
    // same page that the navigation page shows.
    TestApplication() { SetMainPage(std::make_shared<Forms::NavigationPage>(root = std::make_shared<InsetsPage>())); }
    std::shared_ptr<InsetsPage> root;
    int slept = 0;

protected:
    void OnSleep() override { ++slept; }
};

// Loads a new TestApplication at launch, as an app's delegate does; answers landscape only while the
// landscape page is the visible one.
class TestDelegate : public FormsApplicationDelegate {
public:
    bool FinishedLaunching(UIApplication& application, const NSDictionary& options) override {
        // The application must be loaded before the base method is called: with nothing loaded,
        // the launch ends in std::logic_error.
        app = std::make_shared<TestApplication>();
        LoadApplication(app);
        return FormsApplicationDelegate::FinishedLaunching(application, options);
    }
    UIInterfaceOrientationMask GetSupportedInterfaceOrientations(UIApplication&, UIWindow*) override {
        // app is null until FinishedLaunching has run, and dynamic_cast turns a null page into
        // null, so both cases fall through to portrait.
        if (app && dynamic_cast<LandscapeOnlyPage*>(app->VisiblePage().get()))
            return UIInterfaceOrientationMask::Landscape;
        return UIInterfaceOrientationMask::Portrait;
    }
    std::shared_ptr<TestApplication> app;
};

// It overrides nothing, so the base FinishedLaunching runs without a LoadApplication call before
// it.
class NothingLoadedDelegate : public FormsApplicationDelegate {};

class FormsApplicationDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With this loop as main dispatcher, the tests decide when posted work runs.
        Platform::Dispatcher::SetMain(loop);
        // A delegate keeps a store that is already installed, so one left by an earlier test would
        // keep StatePropertiesStore from being used.
        Forms::Application::SetPropertiesStore(nullptr);
        UIDevice::CurrentDevice().ResetForTesting();
        UIApplication::RegisterDelegateClass<TestDelegate>("TestDelegate");
        UIApplication::RegisterDelegateClass<NothingLoadedDelegate>("NothingLoadedDelegate");
    }
    void TearDown() override {
        // Tests may already have terminated the application, in which case there is none to end.
        // Terminating comes before the loop runs and before the dispatcher is removed, so that
        // work posted on the way out still has somewhere to run.
        if (auto application = UIApplication::SharedApplication())
            application->Terminate();
        loop->RunUntilIdle();
        Forms::Application::SetPropertiesStore(nullptr);
        UIDevice::CurrentDevice().ResetForTesting();
        Platform::Dispatcher::SetMain(nullptr);
    }

    // The fixture keeps the launched application, so its delegate outlives Terminate.
    TestDelegate& LaunchTestDelegate() {
        launched = UIApplication::Launch({"fieldapp"}, std::nullopt, "TestDelegate");
        loop->RunUntilIdle();
        // The cast is unchecked; it holds because SetUp registered this name for TestDelegate.
        return static_cast<TestDelegate&>(*launched->Delegate());
    }

    // Declared first and so destroyed last, after the loop and the launched application.
    Storage::TemporaryDataDirectory dataDirectory;
    std::shared_ptr<Platform::UiLoop> loop = std::make_shared<Platform::UiLoop>();
    std::shared_ptr<UIApplication> launched;
};

} // namespace

TEST_F(FormsApplicationDelegateTest, LaunchShowsTheApplicationWithTheDevicesInsets) {
    // Set before the launch, because the root page records its insets the first time it appears.
    UIDevice::CurrentDevice().SetSafeAreaInsets({44, 0, 34, 0});
    auto& delegate = LaunchTestDelegate();
    auto window = delegate.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(UIApplication::SharedApplication()->KeyWindow(), window);
    EXPECT_TRUE(delegate.app->IsRunning());
    // The order of the sides changes on the way: UIEdgeInsets is top, left, bottom, right, while
    // Thickness is left, top, right, bottom. So {44, 0, 34, 0} becomes (0, 44, 0, 34).
    EXPECT_EQ(delegate.app->root->insetsWhenAppearing, (std::vector{Forms::Thickness(0, 44, 0, 34)}));

    // A page pushed later has the insets before it appears too.
    auto pushed = std::make_shared<InsetsPage>();
    (void)delegate.app->root->Navigation().PushAsync(pushed);
    loop->RunUntilIdle();
    EXPECT_EQ(pushed->insetsWhenAppearing, (std::vector{Forms::Thickness(0, 44, 0, 34)}));

    UIApplication::SharedApplication()->Terminate();
    // Terminating puts the Forms application to sleep once. The delegate reference is still valid
    // because the fixture holds the application.
    EXPECT_EQ(delegate.app->slept, 1);
}

TEST_F(FormsApplicationDelegateTest, InterfaceFollowsTheModalStack) {
    auto& delegate = LaunchTestDelegate();
    auto application = UIApplication::SharedApplication();
    auto& device = UIDevice::CurrentDevice();
    // Forced to landscape before the landscape page is shown: the interface waits for it.
    device.SetValueForKey(NSNumber::FromInt32(4), UIDevice::OrientationKey);
    EXPECT_EQ(application->InterfaceOrientation(), UIInterfaceOrientation::Portrait);

    (void)delegate.app->root->Navigation().PushModalAsync(std::make_shared<LandscapeOnlyPage>());
    loop->RunUntilIdle();
    // The device was not turned again; showing the page was enough to make the interface follow
    // it. Device landscape right corresponds to interface landscape left, as the two turn in
    // opposite directions.
    EXPECT_EQ(application->InterfaceOrientation(), UIInterfaceOrientation::LandscapeLeft);

    // Removed while the device is still held sideways: portrait is all the hub supports.
    (void)delegate.app->root->Navigation().PopModalAsync();
    loop->RunUntilIdle();
    EXPECT_EQ(application->InterfaceOrientation(), UIInterfaceOrientation::Portrait);
}

TEST_F(FormsApplicationDelegateTest, LaunchWithoutAnApplicationFails) {
    EXPECT_THROW(UIApplication::Launch({"x"}, std::nullopt, "NothingLoadedDelegate"), std::logic_error);
    // The failed launch must not leave a shared application behind, or it would block later
    // launches.
    EXPECT_EQ(UIApplication::SharedApplication(), nullptr);
}

TEST_F(FormsApplicationDelegateTest, PropertiesAndPreferencesSurviveARelaunch) {
    {
        // The inner scope ends these references before the second launch replaces the application
        // they point into.
        auto& delegate = LaunchTestDelegate();
        ASSERT_NE(std::dynamic_pointer_cast<StatePropertiesStore>(Forms::Application::PropertiesStore()), nullptr);
        auto& properties = delegate.app->Properties();
        properties["LoginToken"] = std::string("token-1");
        properties["Attempts"] = std::int64_t{3};
        properties["Remember"] = true;
        // Waiting on the result makes sure the save has finished before the application ends and
        // the database is closed.
        delegate.app->SavePropertiesAsync().Result();
        Storage::Preferences::Set("ActiveArea", "primary");
        UIApplication::SharedApplication()->Terminate();
    }
    // Closing the shared database makes the second launch open it again, so the values checked
    // below come from storage.
    Storage::StateDatabase::CloseShared();

    auto& delegate = LaunchTestDelegate();
    EXPECT_EQ(delegate.app->Properties(), (Forms::PropertyMap{{"Attempts", std::int64_t{3}},
                                                              {"LoginToken", std::string("token-1")},
                                                              {"Remember", true}}));
    EXPECT_EQ(Storage::Preferences::Get("ActiveArea", ""), "primary");
}

TEST_F(FormsApplicationDelegateTest, AnInstalledStoreIsKept) {
    class MemoryStore : public Forms::IPropertiesStore {
    public:
        Forms::PropertyMap Load() override { return {}; }
        void Save(const Forms::PropertyMap&) override {}
    };
    auto store = std::make_shared<MemoryStore>();
    Forms::Application::SetPropertiesStore(store);
    // The delegate is only constructed, not launched. The store must afterwards be the same
    // object, not merely an equal one.
    TestDelegate delegate;
    EXPECT_EQ(Forms::Application::PropertiesStore(), store);
}
