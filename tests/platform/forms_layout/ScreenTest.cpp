/*
 * Drives a Screen over a simulated iOS device: it sets insets and orientation on the device, shows
 * an application's main page, and checks what the pages and views receive. A test puts a page into
 * the application, calls Show, and then lays out, taps or reads bounds. The device is shared by
 * the whole process, so the fixture resets it around each test. Expected frames derive from the
 * 390x844 screen with a top inset of 47 and a bottom inset of 34, unless a test changes them.
 */
#include "platform/forms/AbsoluteLayout.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Label.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/layout/Screen.h"
#include "platform/ios/NSNumber.h"
#include "platform/ios/UIApplication.h"
#include "platform/ios/UIDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Platform::Forms;
namespace iOS = Platform::iOS;

namespace {

// Records the insets it could read when it appeared.
class InsetsPage : public ContentPage {
public:
    // Empty until the page appears, which lets a test tell a page that never appeared from one
    // that appeared with zero insets.
    std::optional<Thickness> insetsOnAppearing;

protected:
    void OnAppearing() override { insetsOnAppearing = SafeAreaInsets(); }
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { iOS::UIDevice::CurrentDevice().ResetForTesting(); }
    void TearDown() override {
        // Only a test that launched an application has one to terminate here; for the others the
        // pointer is empty.
        if (auto running = iOS::UIApplication::SharedApplication())
            running->Terminate();
        iOS::UIDevice::CurrentDevice().ResetForTesting();
    }

    // Declared before the screen, so it is destroyed after it. Both are new for each test.
    std::shared_ptr<Application> application = std::make_shared<Application>();
    Screen screen;
};

TEST_F(ScreenTest, PhoneUprightWithTheDevicesInsets) {
    EXPECT_FALSE(screen.IsLandscape());
    EXPECT_EQ(screen.Bounds(), (Rectangle{0, 0, 390, 844}));
    EXPECT_EQ(screen.SafeAreaInsets(), (Thickness{0, 47, 0, 34}));
    // The two types order their edges differently: the device takes the top first and the bottom
    // third, while Thickness holds the top second and the bottom fourth.
    iOS::UIDevice::CurrentDevice().SetSafeAreaInsets({20, 0, 0, 0});
    EXPECT_EQ(screen.SafeAreaInsets(), (Thickness{0, 20, 0, 0}));
}

TEST_F(ScreenTest, TurnsWithTheInterface) {
    iOS::UIApplication::RegisterDelegateClass<iOS::UIApplicationDelegate>("PlainDelegate");
    // The delegate class is looked up by the name registered on the line before, so the
    // registration has to come first.
    auto running = iOS::UIApplication::Launch({"test"}, std::nullopt, "PlainDelegate");
    // Device landscape-right is interface landscape-left.
    iOS::UIDevice::CurrentDevice().SetValueForKey(iOS::NSNumber::FromInt32(4), iOS::UIDevice::OrientationKey);
    EXPECT_TRUE(screen.IsLandscape());
    EXPECT_EQ(screen.Orientation(), iOS::UIInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(screen.Bounds(), (Rectangle{0, 0, 844, 390}));

    auto page = std::make_shared<ContentPage>();
    auto content = std::make_shared<Grid>();
    page->SetContent(content);
    application->SetMainPage(page);
    screen.Show(application);
    screen.LayOut();
    // The content covers the whole turned screen; a plain page does not shrink it by the safe
    // area.
    EXPECT_EQ(content->Bounds(), (Rectangle{0, 0, 844, 390}));
}

TEST_F(ScreenTest, PagesGetTheInsetsBeforeTheyAppear) {
    iOS::UIDevice::CurrentDevice().SetSafeAreaInsets({47, 0, 34, 0});
    auto home = std::make_shared<InsetsPage>();
    auto navigation = std::make_shared<NavigationPage>(home);
    application->SetMainPage(navigation);
    screen.Show(application);
    // The insets are already there after Show, before SendStart makes the page appear.
    EXPECT_EQ(home->SafeAreaInsets(), (Thickness{0, 47, 0, 34}));

    application->SendStart();
    ASSERT_TRUE(home->insetsOnAppearing);
    EXPECT_EQ(home->insetsOnAppearing->Bottom, 34);

    auto pushed = std::make_shared<InsetsPage>();
    (void)home->Navigation().PushAsync(pushed);
    // Checked straight after the call, so the page must have appeared by the time PushAsync
    // returns. ASSERT stops the test before an empty optional is read.
    ASSERT_TRUE(pushed->insetsOnAppearing);
    EXPECT_EQ(*pushed->insetsOnAppearing, (Thickness{0, 47, 0, 34}));

    auto modal = std::make_shared<InsetsPage>();
    (void)home->Navigation().PushModalAsync(modal);
    ASSERT_TRUE(modal->insetsOnAppearing);
    EXPECT_EQ(screen.TopPage(), modal);

    // A device without a home indicator: the next layout hands the new insets to every page.
    iOS::UIDevice::CurrentDevice().SetSafeAreaInsets({20, 0, 0, 0});
    screen.LayOut();
    EXPECT_EQ(home->SafeAreaInsets(), (Thickness{0, 20, 0, 0}));
    EXPECT_EQ(modal->SafeAreaInsets(), (Thickness{0, 20, 0, 0}));
}

TEST_F(ScreenTest, NavigationBarTakesTheTopOfTheScreenWhenShown) {
    auto page = std::make_shared<ContentPage>();
    auto grid = std::make_shared<Grid>();
    page->SetContent(grid);
    auto navigation = std::make_shared<NavigationPage>(page);
    application->SetMainPage(navigation);
    screen.Show(application);

    screen.LayOut();
    EXPECT_EQ(navigation->Bounds(), (Rectangle{0, 0, 390, 844}));
    // Below the unsafe top edge (47) and the bar (44).
    EXPECT_EQ(page->Bounds(), (Rectangle{0, 91, 390, 753}));

    // Without the bar the page gets the full screen again, the unsafe top edge included.
    NavigationPage::SetHasNavigationBar(*page, false);
    screen.LayOut();
    EXPECT_EQ(page->Bounds(), (Rectangle{0, 0, 390, 844}));
    EXPECT_EQ(grid->Bounds(), (Rectangle{0, 0, 390, 844}));
}

TEST_F(ScreenTest, TapsReachTheButtonOnlyWhileTheOverlayIsHidden) {
    auto page = std::make_shared<ContentPage>();
    auto root = std::make_shared<AbsoluteLayout>();
    auto grid = std::make_shared<Grid>();
    grid->RowDefinitions().Add(std::make_shared<RowDefinition>(GridLength::Star()));
    grid->RowDefinitions().Add(std::make_shared<RowDefinition>(GridLength(60)));
    auto button = std::make_shared<Button>();
    button->SetName("SendButton");
    button->SetText("Send");
    int clicks = 0;
    button->Clicked.Subscribe([&](BindableObject&, const EventArgs&) { ++clicks; });
    // The arguments are column 0, row 1. The star row above takes 844 - 60 = 784, so the button
    // spans y from 784 to 844 and a tap at 800 lands on it.
    grid->Add(button, 0, 1);
    auto overlay = std::make_shared<ContentView>();
    overlay->SetName("BusyOverlay");
    auto busy = std::make_shared<Label>();
    busy->SetText("Busy");
    overlay->SetContent(busy);
    overlay->SetIsVisible(false);
    root->Add(grid, {0, 0, 1, 1}, AbsoluteLayoutFlags::All);
    // Added after the grid, so it lies on top and takes the taps while visible.
    root->Add(overlay, {0, 0, 1, 1}, AbsoluteLayoutFlags::All);
    page->SetContent(root);
    application->SetMainPage(page);
    screen.Show(application);

    // The button's row: the last 60 points of the screen.
    EXPECT_EQ(screen.Tap(195, 800), button);
    overlay->SetIsVisible(true);
    EXPECT_EQ(screen.Tap(195, 800), nullptr);
    EXPECT_EQ(screen.HitTest(195, 800), busy); // the overlay's text fills it
    overlay->SetIsVisible(false);
    EXPECT_EQ(screen.Tap(195, 800), button);
    // Two taps reached the button; the one made while the overlay was visible did not count.
    EXPECT_EQ(clicks, 2);

    // Aimed at the button itself, as a user would.
    EXPECT_EQ(screen.FrameOf(*button), (Rectangle{0, 784, 390, 60}));
    overlay->SetIsVisible(true);
    EXPECT_EQ(screen.TapOn(*button), nullptr);
    overlay->SetIsVisible(false);
    EXPECT_EQ(screen.TapOn(*button), button);
    EXPECT_EQ(clicks, 3);
    grid->SetIsVisible(false);
    // The button itself is still visible, but its hidden parent leaves it without a frame on the
    // screen.
    EXPECT_THROW(screen.FrameOf(*button), std::logic_error);
    grid->SetIsVisible(true);

    // The hidden overlay is left out, although it is still a child of the AbsoluteLayout.
    EXPECT_EQ(screen.Dump(), "Screen 390x844 portrait, safe area insets 0,47,0,34\n"
                             "ContentPage (0,0 390x844)\n"
                             "  AbsoluteLayout (0,0 390x844)\n"
                             "    Grid (0,0 390x844)\n"
                             "      Button#SendButton \"Send\" (0,784 390x60)\n");
}

} // namespace
