/*
 * Opens alerts, confirmations and action sheets and answers them through a TestDriver, then checks
 * what the waiting code did with the answer. The fixture pushes one page over another inside a
 * navigation page, so the visible page and the application's main page differ, and the tests use
 * that to tell where a dialog was shown. Dialogs stay pending until the driver answers them. Two
 * fire-and-forget coroutines play the part of event handlers, one that awaits its answers and one
 * that throws.
 */
#include "NavigationFixtures.h"

#include "platform/forms/DialogService.h"
#include "platform/forms/TestDriver.h"
#include "platform/tasks/FireAndForget.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Platform::Forms {
namespace {

using Testing::RecordingPage;
using Testing::TestApplication;

class DialogTest : public ::testing::Test {
protected:
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    TestDriver driver;
    std::shared_ptr<RecordingPage> hub = std::make_shared<RecordingPage>("hub", log);
    std::shared_ptr<RecordingPage> menu = std::make_shared<RecordingPage>("menu", log);
    std::shared_ptr<NavigationPage> navigation = std::make_shared<NavigationPage>(hub);

    void SetUp() override {
        driver.Start<TestApplication>(navigation);
        (void)hub->Navigation().PushAsync(menu);
        // The push is not awaited, so the loop has to run before menu is the visible page.
        driver.RunUntilIdle();
    }
};

// A logout-style handler: confirm on the page, then act on the answer.
FireAndForget ConfirmThenRecord(std::shared_ptr<Page> page, std::shared_ptr<std::vector<std::string>> log) {
    // Both pointers are taken by value because the coroutine goes on after its caller has
    // returned, and references could dangle by then.
    bool yes = co_await page->DisplayAlert("Logout", "Really?", "Yes", "No");
    log->push_back(yes ? "confirmed" : "declined");
    co_await page->DisplayAlert("Done", "Bye", "OK");
    log->push_back("acknowledged");
}

TEST_F(DialogTest, AlertsRecordThePageTheyWereShownOn) {
    (void)menu->DisplayAlert("On the page", "message", "OK");
    (void)driver.App()->MainPage()->DisplayAlert("On the main page", "message", "OK");
    auto shown = driver.Dialogs().Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Page, menu);
    EXPECT_EQ(shown[0].Kind, DialogKind::Alert);
    EXPECT_EQ(shown[0].Cancel, "OK");
    EXPECT_EQ(shown[1].Page, navigation) << "the application's main page is the navigation page";
    EXPECT_EQ(shown[1].Title, "On the main page");
}

TEST_F(DialogTest, ConfirmationAnswersFlowBackToTheAwaitingHandler) {
    ConfirmThenRecord(menu, log);
    // The pages were given this same log, so it is emptied to let the comparison below see the
    // handler's entries alone. The handler is still waiting at its first dialog and has recorded
    // nothing.
    log->clear();
    auto pending = driver.Dialogs().Pending();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->Kind, DialogKind::Confirmation);
    EXPECT_EQ(pending->Accept, "Yes");
    EXPECT_EQ(pending->Cancel, "No");
    EXPECT_THROW(driver.DismissAlert(), std::logic_error) << "the open dialog is a confirmation";
    driver.Confirm(true);
    EXPECT_EQ(*log, std::vector<std::string>{"confirmed"});
    // Confirm has already resumed the handler, which recorded the answer and opened its second
    // dialog.
    EXPECT_EQ(driver.Dialogs().Pending()->Kind, DialogKind::Alert);
    driver.DismissAlert();
    EXPECT_EQ(log->back(), "acknowledged");
    EXPECT_FALSE(driver.Dialogs().Pending());
}

TEST_F(DialogTest, ActionSheetGivesTheChosenText) {
    auto choice = menu->DisplayActionSheet("Entry", "Cancel", std::nullopt, {"First", "Second"});
    driver.ChooseAction("Second");
    EXPECT_EQ(choice.Result(), "Second");
    auto canceled = menu->DisplayActionSheet("Entry", "Cancel", std::nullopt, {});
    driver.ChooseAction("Cancel");
    EXPECT_EQ(canceled.Result(), "Cancel");
    auto dismissed = menu->DisplayActionSheet("Entry", std::nullopt, std::nullopt, {"Only"});
    // A refused choice leaves the sheet open, so the dismissal below still has something to
    // answer.
    EXPECT_THROW(driver.ChooseAction("Missing"), std::logic_error);
    driver.Dialogs().Answer(ActionSheetResult::Dismissed());
    driver.RunUntilIdle();
    EXPECT_EQ(dismissed.Result(), std::nullopt);
}

TEST_F(DialogTest, OptionActionSheetRunsTheChosenActionOnTheVisiblePage) {
    std::vector<std::string> ran;
    ActionSheetConfig config;
    config.Title = "Records";
    config.Message = "Pick one";
    // Two options with the same text stay apart.
    config.Options = {{"Same", [&] { ran.push_back("first"); }}, {"Same", [&] { ran.push_back("second"); }}};
    config.Cancel = ActionSheetOption{"Cancel", nullptr};
    DialogService::Instance().ActionSheet(config);
    auto shown = driver.Dialogs().Pending();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Page, menu);
    EXPECT_EQ(shown->Message, "Pick one");
    EXPECT_EQ(shown->Buttons, (std::vector<std::string>{"Same", "Same"}));
    // The answer goes by a zero-based index, so 1 is the second "Same", which a choice by text
    // could not single out.
    driver.Dialogs().Answer(ActionSheetResult::Button(1));
    driver.RunUntilIdle();
    EXPECT_EQ(ran, std::vector<std::string>{"second"});

    DialogService::Instance().ActionSheet(config);
    driver.ChooseAction("Cancel");
    auto handle = DialogService::Instance().ActionSheet(config);
    handle.Dismiss();
    // The answer arrives after the dismissal. If it still counted, index 0 would add "first" to
    // ran.
    driver.Dialogs().Answer(ActionSheetResult::Button(0));
    driver.RunUntilIdle();
    EXPECT_EQ(ran, std::vector<std::string>{"second"}) << "cancel has no action; a dismissed sheet runs none";
}

FireAndForget FailingHandler() {
    // Awaiting makes this function a coroutine, so the exception ends up in FireAndForget instead
    // of being thrown at the caller.
    co_await Task<>::CompletedTask();
    throw std::runtime_error("upload failed");
}

TEST_F(DialogTest, UnhandledErrorShowsAnInformationAlertOnTheMainPage) {
    FailingHandler();
    driver.RunUntilIdle();
    auto pending = driver.Dialogs().Pending();
    ASSERT_TRUE(pending);
    // The visible page is menu, yet the alert belongs to the main page.
    EXPECT_EQ(pending->Page, navigation);
    EXPECT_EQ(pending->Kind, DialogKind::Alert);
    EXPECT_EQ(pending->Message, "upload failed");
}

} // namespace
} // namespace Platform::Forms
