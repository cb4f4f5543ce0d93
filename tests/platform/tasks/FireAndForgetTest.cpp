#include "platform/tasks/FireAndForget.h"

#include "platform/tasks/Task.h"
#include "platform/tasks/Timer.h"
#include "tests/platform/tasks/TaskTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

using namespace Platform;
using namespace Platform::Testing;
using namespace std::chrono_literals;

namespace {

using Entries = std::vector<std::string>;

class FireAndForgetTest : public UiThreadTest {};

FireAndForget FailAfter(Task<> before, Trace& trace) {
    trace.Add("handler starts");
    co_await before;
    trace.Add("handler fails");
    throw std::runtime_error("handler failed");
}

FireAndForget FailAtOnce() {
    throw std::runtime_error("failed before any await");
    co_return;
}

TEST_F(FireAndForgetTest, EscapingExceptionIsReportedAndTheLoopGoesOn) {
    Trace trace;
    TaskCompletionSource<> gate;
    FailAfter(gate.GetTask(), trace);
    EXPECT_NO_THROW(FailAtOnce()) << "the caller never sees the handler's exception";
    Loop().Post([&] { gate.SetResult(); });
    Loop().Post([&] { trace.Add("next action"); });
    EXPECT_TRUE(Loop().RunUntil([&] { return trace.Size() == 3; }, bounded));

    // The resumption was posted when the gate opened, after "next action" had been posted.
    EXPECT_EQ(trace.Entries(), (Entries{"handler starts", "next action", "handler fails"}));
    auto reported = Reported();
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], "failed before any await");
    EXPECT_EQ(reported[1], "handler failed");
    auto log = LogLines();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].find("handler failed"), std::string::npos) << log[1];
}

TEST_F(FireAndForgetTest, ThrowingActionIsReportedAndTheLoopGoesOn) {
    bool after = false;
    Loop().Post([] { throw std::logic_error("action failed"); });
    Loop().Post([&] { after = true; });
    EXPECT_EQ(Loop().RunUntilIdle(), 2u);
    EXPECT_TRUE(after);
    ASSERT_EQ(Reported().size(), 1u);
    EXPECT_EQ(Reported()[0], "action failed");
}

TEST_F(FireAndForgetTest, HandlerThatThrowsIsLoggedNotPropagated) {
    UnhandledErrors::SetHandler([](std::exception_ptr) { throw std::runtime_error("handler broke"); });
    EXPECT_NO_THROW(UnhandledErrors::Report(std::make_exception_ptr(std::runtime_error("first"))));
    auto log = LogLines();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("first"), std::string::npos);
    EXPECT_NE(log[1].find("handler broke"), std::string::npos);
}

TEST_F(FireAndForgetTest, TimerTicksOnTheUiThreadUntilItAnswersFalse) {
    int ticks = 0; // UI thread only
    bool allOnUi = true;
    Timer::Start(1ms, [&] {
        allOnUi = allOnUi && Loop().IsCurrentThread();
        return ++ticks < 3;
    });
    EXPECT_TRUE(Loop().RunUntil([&] { return ticks == 3; }, bounded));
    EXPECT_TRUE(allOnUi);
}

TEST_F(FireAndForgetTest, TimerWithoutUiTicksOnAWorkerAndStopsOnError) {
    Dispatcher::SetMain(nullptr);
    ManualEvent stopped;
    std::atomic<int> ticks{0};
    std::atomic<bool> onWorker{true};
    Timer::Start(1ms, [&]() -> bool {
        onWorker = onWorker && Detail::IsWorkerThread();
        if (++ticks == 2) {
            stopped.Set();
            throw std::runtime_error("tick failed");
        }
        return true;
    });
    ASSERT_TRUE(stopped.WaitFor());
    // The report follows the throw on the same worker; wait for it without sleeping.
    EXPECT_TRUE(Loop().RunUntil([&] { return Reported().size() == 1; }, bounded));
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(Reported()[0], "tick failed");
}

} // namespace
