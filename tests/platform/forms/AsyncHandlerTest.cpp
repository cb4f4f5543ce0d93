/*
 * Checks what happens to a page, and to errors, when a coroutine started by a button click
 * outlives the code that started it. The test thread drives a simulated application: it clicks,
 * lets queued work run until idle, then completes a gate that resumes the suspended handler.
 * Faults of forgotten tasks surface as a dialog, so the tests read the driver's pending dialogs to
 * see whether one was reported. The last test covers the rule about which thread may change an
 * element that is on screen.
 */
#include "NavigationFixtures.h"

#include "platform/forms/Button.h"
#include "platform/forms/Label.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/TestDriver.h"
#include "platform/tasks/FireAndForget.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace Platform::Forms {
namespace {

using Testing::TestApplication;

// A page whose button handler awaits a gate the test opens, then writes to its own elements and state, and
// starts one task that nobody awaits.
class GatedPage : public ContentPage {
public:
    // The gate is taken by value, yet the test completes its own copy to resume the handler, so
    // the copies share one completion state.
    explicit GatedPage(TaskCompletionSource<std::string> gate) : gate_(std::move(gate)) {
        Button->Clicked.Subscribe([this](BindableObject& sender, const EventArgs& args) { OnGoClicked(sender, args); });
        auto stack = std::make_shared<StackLayout>();
        stack->Children().Add(Button);
        stack->Children().Add(Result);
        SetContent(stack);
    }

    std::shared_ptr<Forms::Button> Button = std::make_shared<Forms::Button>();
    std::shared_ptr<Label> Result = std::make_shared<Label>();
    std::string Answer;

    // Runs synchronously up to the await, then returns to the clicker. The rest runs once the gate
    // has a result, so it may touch members long after the click.
    FireAndForget OnGoClicked(BindableObject&, const EventArgs&) {
        auto answer = co_await gate_.GetTask();
        // The user may have popped the page meanwhile: the frame still holds it.
        Answer = answer;
        Result->SetText(answer);
        Forget(FailLaterAsync());
    }

private:
    // Awaits before throwing, so the fault arises after the handler has moved on and no caller is
    // left to catch it.
    Task<> FailLaterAsync() {
        co_await Task<>::Delay(1);
        throw std::runtime_error("the forgotten task failed");
    }

    TaskCompletionSource<std::string> gate_;
};

TEST(AsyncHandlerTest, PagePoppedWhileItsHandlerAwaitsStaysAliveUntilTheHandlerEnds) {
    TestDriver driver;
    auto root = std::make_shared<ContentPage>();
    auto navigation = std::make_shared<NavigationPage>(root);
    driver.Start<TestApplication>(navigation);
    TaskCompletionSource<std::string> gate;
    // A weak pointer observes the page's lifetime without prolonging it.
    std::weak_ptr<GatedPage> watched;
    {
        auto page = std::make_shared<GatedPage>(gate);
        watched = page;
        Forget(navigation->Navigation().PushAsync(page));
        // The push has to finish before the click, and the pop before the assertion below, hence
        // the two idle runs.
        driver.RunUntilIdle();
        driver.Click(*page->Button);
        Forget(navigation->Navigation().PopAsync());
        driver.RunUntilIdle();
        ASSERT_EQ(navigation->CurrentPage(), root);
    }
    // The test's own pointer went with the block and the navigation has dropped the page, so a
    // page still alive is held by the handler.
    ASSERT_FALSE(watched.expired()) << "the suspended handler's frame holds the page";

    gate.SetResult("late answer");
    // Waits for the dialog itself rather than for idle, because the failing task first sits out a
    // delay.
    ASSERT_TRUE(driver.RunUntil([&] { return driver.Dialogs().Pending().has_value(); }));
    EXPECT_TRUE(watched.expired()) << "the page goes with the handler's frame";

    // The forgotten task's fault reaches the unhandled-error reporter, which shows it on the main page.
    auto dialog = driver.Dialogs().Pending();
    ASSERT_TRUE(dialog->Message);
    EXPECT_NE(dialog->Message->find("the forgotten task failed"), std::string::npos) << *dialog->Message;
}

TEST(AsyncHandlerTest, ForgottenCancelledTaskIsNoFault) {
    TestDriver driver;
    driver.Start<TestApplication>(std::make_shared<NavigationPage>(std::make_shared<ContentPage>()));
    // One cancelled and one successful task: neither outcome may raise an error dialog.
    Forget(Task<>::FromCanceled());
    Forget(Task<int>::FromResult(1));
    driver.RunUntilIdle();
    EXPECT_FALSE(driver.Dialogs().Pending().has_value());
}

TEST(AsyncHandlerTest, SharedThisGivesTheElementAsItsOwnType) {
    auto page = std::make_shared<GatedPage>(TaskCompletionSource<std::string>());
    std::shared_ptr<GatedPage> typed = page->SharedThis<GatedPage>();
    EXPECT_EQ(typed, page);
    // The const overload yields a pointer to const, here also converted to a base type.
    std::shared_ptr<const Page> asBase = std::as_const(*page).SharedThis<Page>();
    EXPECT_EQ(asBase.get(), page.get());
}

TEST(AsyncHandlerTest, ShownElementChangedOffTheUiThreadFailsLoudly) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check runs in debug builds";
#endif
    TestDriver driver;
    auto page = std::make_shared<GatedPage>(TaskCompletionSource<std::string>());
    driver.Start<TestApplication>(std::make_shared<NavigationPage>(page));
    auto result = page->Result;

    auto shown = Task<>::Run([result] { result->SetText("from a worker"); });
    // Waiting doesn't rethrow the worker's exception; the fault is stored in the task and
    // inspected below.
    shown.Wait();
    ASSERT_TRUE(shown.IsFaulted());
    try {
        std::rethrow_exception(shown.Exception());
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("Label.Text"), std::string::npos) << error.what();
    }
    // The refused write must leave the old text in place, not merely report an error.
    EXPECT_EQ(result->Text(), "");

    // An element not yet on screen may be filled on a worker, and the UI thread changes shown ones freely.
    auto built = Task<>::Run([] {
        auto label = std::make_shared<Label>();
        label->SetText("built on a worker");
        return label;
    });
    EXPECT_EQ(built.Result()->Text(), "built on a worker");
    result->SetText("from the UI thread");
    EXPECT_EQ(result->Text(), "from the UI thread");
}

} // namespace
} // namespace Platform::Forms
