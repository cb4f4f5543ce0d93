/*
 * Checks page navigation by comparing the order of page events with the order of pushes and pops.
 * The fixture starts an application whose navigation page has the hub as its root, and the pages
 * it makes write into one log. A push changes the stack in the call itself, while its events wait
 * for the UI loop, so tests run driver.RunUntilIdle() before they compare the log. Some tests
 * clear the log between phases to keep each expected sequence short.
 */
#include "NavigationFixtures.h"

#include "platform/forms/TestDriver.h"

#include <gtest/gtest.h>

namespace Platform::Forms {
namespace {

using Testing::RecordingPage;
using Testing::TestApplication;
using Log = std::vector<std::string>;

class NavigationTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order: hub needs log, and navigation needs hub.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    TestDriver driver;
    std::shared_ptr<RecordingPage> hub = std::make_shared<RecordingPage>("hub", log);
    std::shared_ptr<NavigationPage> navigation = std::make_shared<NavigationPage>(hub);

    void SetUp() override {
        driver.Start<TestApplication>(navigation);
        // Start has already delivered the hub's first appearing when it returns. The fatal
        // assertion keeps a test body from running after a wrong start, and the clear keeps that
        // entry out of later expectations.
        ASSERT_EQ(*log, Log{"hub appearing"});
        log->clear();
    }
    std::shared_ptr<RecordingPage> MakePage(std::string name, bool consumesBack = false) {
        return std::make_shared<RecordingPage>(std::move(name), log, consumesBack);
    }
};

TEST_F(NavigationTest, PushCoversThePageAndPopUncoversIt) {
    auto menu = MakePage("menu");
    auto push = hub->Navigation().PushAsync(menu);
    EXPECT_EQ(navigation->CurrentPage(), menu) << "the stack changes at once";
    EXPECT_EQ(menu->Navigation().NavigationStack(), (std::vector<std::shared_ptr<Page>>{hub, menu}));
    EXPECT_FALSE(push.IsCompleted()) << "the events come on the UI loop";
    driver.RunUntilIdle();
    EXPECT_TRUE(push.IsCompleted());
    EXPECT_EQ(*log, (Log{"hub disappearing", "menu appearing"}));

    log->clear();
    auto pop = menu->Navigation().PopAsync();
    driver.RunUntilIdle();
    EXPECT_EQ(pop.Result(), menu);
    EXPECT_EQ(*log, (Log{"menu disappearing", "hub appearing"}));
    EXPECT_EQ(menu->Parent(), nullptr);
    // The result is read without running the loop, so a pop of the root must answer null at once.
    EXPECT_EQ(hub->Navigation().PopAsync().Result(), nullptr) << "the root page stays";
}

TEST_F(NavigationTest, ModalPushCoversTheVisiblePageAndModalPopUncoversIt) {
    auto lookup = MakePage("lookup");
    auto scanner = MakePage("scanner");
    (void)hub->Navigation().PushModalAsync(lookup);
    driver.RunUntilIdle();
    (void)lookup->Navigation().PushModalAsync(scanner);
    driver.RunUntilIdle();
    EXPECT_EQ(hub->Navigation().ModalStack(), (std::vector<std::shared_ptr<Page>>{lookup, scanner}))
        << "one modal stack, whichever page asks";
    EXPECT_EQ(driver.VisiblePage(), scanner);
    // Any page's PopModalAsync removes the top modal page.
    auto popped = lookup->Navigation().PopModalAsync(false);
    driver.RunUntilIdle();
    EXPECT_EQ(popped.Result(), scanner);
    (void)lookup->Navigation().PopModalAsync();
    driver.RunUntilIdle();
    // The log was not cleared on the way, so it holds one disappearing and appearing pair for each
    // of the two modal pushes and the two modal pops.
    EXPECT_EQ(*log, (Log{"hub disappearing", "lookup appearing", "lookup disappearing", "scanner appearing",
                         "scanner disappearing", "lookup appearing", "lookup disappearing", "hub appearing"}));
    // An empty modal stack is an error thrown by the call, unlike the root of a navigation page,
    // where PopAsync gives null.
    EXPECT_THROW((void)hub->Navigation().PopModalAsync(), std::logic_error);
}

TEST_F(NavigationTest, PushFromADisappearingHandlerFollowsThePop) {
    // The hub's continuation: when the login page disappears, push the menu.
    auto login = MakePage("login");
    auto menu = MakePage("menu");
    // The event is raised even though RecordingPage overrides OnDisappearing without calling the
    // base. The handler runs inside the loop, while the pop's events are still being delivered, so
    // the new push must wait its turn.
    login->Disappearing.Subscribe([&](BindableObject&, const EventArgs&) { (void)hub->Navigation().PushAsync(menu); });
    (void)hub->Navigation().PushAsync(login);
    driver.RunUntilIdle();
    log->clear();
    (void)login->Navigation().PopAsync();
    driver.RunUntilIdle();
    // The pop finishes its own pair before the push made in the handler adds another, so the hub
    // appears briefly and then disappears again.
    EXPECT_EQ(*log, (Log{"login disappearing", "hub appearing", "hub disappearing", "menu appearing"}));
    EXPECT_EQ(navigation->Pages(), (std::vector<std::shared_ptr<Page>>{hub, menu}));
}

TEST_F(NavigationTest, PageUnderAModalPageAppearsWhenTheModalPageGoes) {
    auto modal = MakePage("modal");
    auto pushed = MakePage("pushed");
    (void)hub->Navigation().PushModalAsync(modal);
    driver.RunUntilIdle();
    (void)hub->Navigation().PushAsync(pushed);
    driver.RunUntilIdle();
    EXPECT_EQ(*log, (Log{"hub disappearing", "modal appearing"})) << "nothing under the modal page appears";
    (void)modal->Navigation().PopModalAsync();
    driver.RunUntilIdle();
    // The page that appears is the navigation page's current one, although the hub was showing
    // when the modal page came up.
    EXPECT_EQ(log->back(), "pushed appearing");
}

TEST_F(NavigationTest, HardwareBackAsksTheTopPageFirst) {
    auto login = MakePage("login", true);
    (void)hub->Navigation().PushAsync(login);
    driver.RunUntilIdle();
    log->clear();
    EXPECT_TRUE(driver.PressBack());
    EXPECT_EQ(navigation->CurrentPage(), login) << "OnBackButtonPressed returned true: the page stays";
    EXPECT_EQ(*log, Log{"login back"});

    // This page does not consume the press, so the stack of hub, login and menu loses its top
    // page.
    auto menu = MakePage("menu");
    (void)hub->Navigation().PushAsync(menu);
    driver.RunUntilIdle();
    log->clear();
    EXPECT_TRUE(driver.PressBack());
    EXPECT_EQ(navigation->CurrentPage(), login) << "returned false: popped";
    // The events are in the log without a RunUntilIdle here, so PressBack returns after they have
    // been delivered.
    EXPECT_EQ(*log, (Log{"menu back", "menu disappearing", "login appearing"}));

    auto modal = MakePage("modal");
    (void)hub->Navigation().PushModalAsync(modal);
    driver.RunUntilIdle();
    EXPECT_TRUE(driver.PressBack());
    EXPECT_TRUE(hub->Navigation().ModalStack().empty()) << "a modal page is popped";
}

TEST_F(NavigationTest, HardwareBackOnTheRootIsNotHandled) {
    // No modal page is open and the root cannot be popped, so nothing takes the press and the
    // answer is false.
    EXPECT_FALSE(driver.PressBack());
    EXPECT_EQ(navigation->CurrentPage(), hub);
}

TEST_F(NavigationTest, MisuseIsRefused) {
    auto loose = MakePage("loose");
    // The errors are thrown by the calls themselves, not kept in the returned tasks, which are
    // discarded here.
    EXPECT_THROW((void)loose->Navigation().PushAsync(MakePage("x")), std::logic_error) << "in no navigation page";
    EXPECT_THROW((void)loose->Navigation().PushModalAsync(MakePage("x")), std::logic_error) << "in no application";
    EXPECT_TRUE(loose->Navigation().NavigationStack().empty());
    EXPECT_TRUE(loose->Navigation().ModalStack().empty());
    EXPECT_THROW((void)hub->Navigation().PushAsync(hub), std::logic_error) << "already in the stack";
    // std::invalid_argument derives from std::logic_error, so this expectation is narrower than
    // the ones above.
    EXPECT_THROW((void)hub->Navigation().PushAsync(nullptr), std::invalid_argument);
}

TEST_F(NavigationTest, StackEventsCarryTheAnimationFlag) {
    std::vector<std::pair<std::string, bool>> events;
    navigation->Pushed.Subscribe([&](BindableObject&, const NavigationEventArgs& e) { events.emplace_back("pushed", e.Animated); });
    navigation->Popped.Subscribe([&](BindableObject&, const NavigationEventArgs& e) { events.emplace_back("popped", e.Animated); });
    // The modal pop is announced by the application rather than by the navigation page.
    driver.App()->ModalPopped.Subscribe([&](BindableObject&, const NavigationEventArgs& e) { events.emplace_back("modal popped", e.Animated); });
    (void)hub->Navigation().PushAsync(MakePage("a"));
    (void)hub->Navigation().PopAsync(false);
    (void)hub->Navigation().PushModalAsync(MakePage("m"));
    (void)hub->Navigation().PopModalAsync(false);
    driver.RunUntilIdle();
    // Calls without an argument are animated, calls given false are not. All four operations are
    // made before the loop runs once, yet their events keep the call order. The modal push is
    // absent because nothing here subscribes to it.
    EXPECT_EQ(events, (std::vector<std::pair<std::string, bool>>{{"pushed", true}, {"popped", false}, {"modal popped", false}}));
}

} // namespace
} // namespace Platform::Forms
