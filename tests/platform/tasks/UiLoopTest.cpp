#include "platform/tasks/UiLoop.h"

#include "platform/tasks/FireAndForget.h"
#include "platform/tasks/Task.h"
#include "tests/platform/tasks/TaskTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Platform;
using namespace Platform::Testing;
using namespace std::chrono_literals;

namespace {

using Entries = std::vector<std::string>;

class UiLoopTest : public UiThreadTest {};

TEST_F(UiLoopTest, PostedActionsRunInPostingOrderAfterTheCurrentStep) {
    Trace trace;
    Loop().Post([&] {
        trace.Add("A begins");
        Loop().Post([&] { trace.Add("B"); });
        Loop().Post([&] { trace.Add("C"); });
        trace.Add("A ends");
    });
    Loop().Post([&] { trace.Add("D"); });
    EXPECT_EQ(trace.Size(), 0u) << "posting never runs the action inline";
    EXPECT_EQ(Loop().RunUntilIdle(), 4u);
    EXPECT_EQ(trace.Entries(), (Entries{"A begins", "A ends", "D", "B", "C"}));
}

TEST_F(UiLoopTest, PostsFromSeveralThreadsKeepEachThreadsOrder) {
    constexpr int threads = 4;
    constexpr int perThread = 500;
    std::vector<std::vector<int>> seen(threads); // touched on the UI thread only
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                Loop().Post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    auto all = [&] {
        std::size_t total = 0;
        for (auto& s : seen)
            total += s.size();
        return total == threads * perThread;
    };
    EXPECT_TRUE(Loop().RunUntil(all, bounded));
    for (auto& poster : posters)
        poster.join();
    for (auto& s : seen)
        EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
}

FireAndForget AwaitAndRecord(Task<int> task, Trace& trace, std::thread::id& resumedOn) {
    trace.Add("awaiting");
    int value = co_await task;
    resumedOn = std::this_thread::get_id();
    trace.Add("resumed with " + std::to_string(value));
}

TEST_F(UiLoopTest, AwaitOnTheUiThreadResumesThereWhoeverCompletes) {
    enum class Completer { OtherThread, Worker, UiThread };
    for (auto completer : {Completer::OtherThread, Completer::Worker, Completer::UiThread}) {
        SCOPED_TRACE(static_cast<int>(completer));
        Trace trace;
        std::thread::id resumedOn;
        TaskCompletionSource<int> source;
        AwaitAndRecord(source.GetTask(), trace, resumedOn);
        switch (completer) {
        case Completer::OtherThread:
            std::thread([&] { source.SetResult(1); }).join();
            break;
        case Completer::Worker:
            Task<>::Run([&] { source.SetResult(1); }).Wait();
            break;
        case Completer::UiThread:
            Loop().Post([&] {
                source.SetResult(1);
                trace.Add("completer's step ends");
            });
            break;
        }
        EXPECT_TRUE(Loop().RunUntil([&] { return trace.Size() >= 2 && trace.Entries().back() != "completer's step ends"; }, bounded));
        EXPECT_EQ(resumedOn, std::this_thread::get_id());
        auto expected = completer == Completer::UiThread
            ? Entries{"awaiting", "completer's step ends", "resumed with 1"}
            : Entries{"awaiting", "resumed with 1"};
        EXPECT_EQ(trace.Entries(), expected);
    }
}

Task<std::thread::id> ResumedThreadOf(Task<int> task) {
    co_await task;
    co_return std::this_thread::get_id();
}

TEST_F(UiLoopTest, AwaitOffTheUiThreadResumesOnAWorkerEvenWhenTheUiThreadCompletes) {
    TaskCompletionSource<int> fromPlainThread;
    TaskCompletionSource<int> fromWorker;
    Task<std::thread::id> awaitedOnPlainThread;
    std::thread([&] { awaitedOnPlainThread = ResumedThreadOf(fromPlainThread.GetTask()); }).join();
    ManualEvent registered;
    auto awaitedOnWorker = Task<>::Run([&registered, task = fromWorker.GetTask()] {
        auto awaiting = ResumedThreadOf(task);
        registered.Set();
        return awaiting;
    });
    ASSERT_TRUE(registered.WaitFor());

    Loop().Post([&] {
        fromPlainThread.SetResult(1);
        fromWorker.SetResult(2);
    });
    EXPECT_TRUE(Loop().RunUntil([&] { return awaitedOnPlainThread.IsCompleted() && awaitedOnWorker.IsCompleted(); }, bounded));
    for (auto* task : {&awaitedOnPlainThread, &awaitedOnWorker}) {
        EXPECT_NE(task->Result(), std::this_thread::get_id());
        EXPECT_NE(task->Result(), std::thread::id());
    }
}

FireAndForget AwaitFinished(Trace& trace) {
    trace.Add("before");
    auto value = co_await Task<>::FromResult(7);
    trace.Add("after " + std::to_string(value));
    try {
        co_await Task<>::FromCanceled();
    } catch (const TaskCanceledException&) {
        trace.Add("canceled");
    }
}

TEST_F(UiLoopTest, AwaitingAFinishedTaskDoesNotSuspend) {
    Trace trace;
    AwaitFinished(trace);
    EXPECT_EQ(trace.Entries(), (Entries{"before", "after 7", "canceled"}));
    EXPECT_EQ(Loop().RunUntilIdle(), 0u);
}

FireAndForget AwaitTwice(Task<std::string> task, Trace& trace, std::string name) {
    try {
        auto first = co_await task;
        auto second = co_await task;
        trace.Add(name + ": " + first + "," + second);
    } catch (const std::exception& e) {
        trace.Add(name + " caught " + e.what());
    }
}

TEST_F(UiLoopTest, OneTaskAwaitedFromSeveralPlaces) {
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail);
        TaskCompletionSource<std::string> source;
        Trace trace;
        AwaitTwice(source.GetTask(), trace, "ui 1");
        AwaitTwice(source.GetTask(), trace, "ui 2");
        auto onWorker = Task<>::Run([task = source.GetTask()] { return task; });
        auto continued = source.GetTask().ContinueWith([](Task<std::string> t) { return t.IsFaulted(); });
        std::thread([&] {
            if (fail)
                source.SetException(std::make_exception_ptr(std::runtime_error("lost")));
            else
                source.SetResult("v");
        }).join();
        EXPECT_TRUE(Loop().RunUntil([&] { return trace.Size() == 2; }, bounded));
        if (fail) {
            EXPECT_EQ(trace.Entries(), (Entries{"ui 1 caught lost", "ui 2 caught lost"}));
            EXPECT_THROW(onWorker.Result(), std::runtime_error);
        } else {
            EXPECT_EQ(trace.Entries(), (Entries{"ui 1: v,v", "ui 2: v,v"}));
            EXPECT_EQ(onWorker.Result(), "v");
        }
        EXPECT_EQ(continued.Result(), fail);
    }
}

FireAndForget DelayOnUi(Trace& trace) {
    co_await Task<>::Delay(20ms);
    trace.Add(Dispatcher::Main()->IsCurrentThread() ? "delay resumed on UI" : "delay resumed elsewhere");
    co_await Task<>::Run([] {});
    trace.Add(Dispatcher::Main()->IsCurrentThread() ? "run resumed on UI" : "run resumed elsewhere");
}

TEST_F(UiLoopTest, DelayAndRunAwaitedOnTheUiThreadResumeThere) {
    Trace trace;
    DelayOnUi(trace);
    EXPECT_TRUE(Loop().RunUntil([&] { return trace.Size() == 2; }, bounded));
    EXPECT_EQ(trace.Entries(), (Entries{"delay resumed on UI", "run resumed on UI"}));
}

TEST_F(UiLoopTest, RunUntilGivesUpAfterItsTimeout) {
    EXPECT_FALSE(Loop().RunUntil([] { return false; }, 10ms));
    EXPECT_TRUE(Loop().RunUntil([] { return true; }, 0ms));
}

TEST_F(UiLoopTest, RunUntilSeesAConditionSetByAWorkerThatNeverPosts) {
    std::atomic<bool> done{false};
    auto work = Task<>::Run([&] { done = true; });
    EXPECT_TRUE(Loop().RunUntil([&] { return done.load(); }, bounded));
    work.Wait();
}

TEST_F(UiLoopTest, RunServesUntilQuit) {
    int ran = 0;
    Loop().Quit();
    Loop().Run(); // a Quit that came first ends the next Run at once
    Loop().Post([&] { ++ran; });
    Loop().Post([&] {
        ++ran;
        Loop().Quit();
    });
    Loop().Post([&] { ++ran; });
    Loop().Run();
    EXPECT_EQ(ran, 2) << "the action after Quit stays queued";
    EXPECT_EQ(Loop().RunUntilIdle(), 1u);
}

TEST_F(UiLoopTest, RunOnAnotherThreadMakesThatTheUiThread) {
    ManualEvent started;
    std::thread::id uiThread;
    std::thread runner([&] {
        Loop().Post([&] {
            uiThread = std::this_thread::get_id();
            started.Set();
        });
        Loop().Run();
    });
    ASSERT_TRUE(started.WaitFor());
    EXPECT_FALSE(Loop().IsCurrentThread());
    auto onUi = std::make_shared<std::atomic<bool>>(false);
    Loop().Post([&, onUi] { *onUi = Loop().IsCurrentThread(); Loop().Quit(); });
    runner.join();
    EXPECT_TRUE(*onUi);
    EXPECT_NE(uiThread, std::this_thread::get_id());
}

// A coroutine whose resumption was posted to a UI loop that is then destroyed is destroyed with it: its locals
// are released and its task ends canceled instead of pending forever.
struct Guard {
    std::shared_ptr<std::atomic<int>> destroyed;
    ~Guard() { ++*destroyed; }
};

Task<int> HoldGuardAcrossAwait(Task<int> task, std::shared_ptr<std::atomic<int>> destroyed) {
    Guard guard{destroyed};
    co_return co_await task;
}

TEST(UiLoopTeardownTest, DestroyingTheLoopDestroysCoroutinesWaitingInIt) {
    auto destroyed = std::make_shared<std::atomic<int>>(0);
    TaskCompletionSource<int> source;
    Task<int> held;
    {
        auto loop = std::make_shared<UiLoop>();
        Dispatcher::SetMain(loop);
        held = HoldGuardAcrossAwait(source.GetTask(), destroyed);
        source.SetResult(1); // the resumption is now queued in the loop
        Dispatcher::SetMain(nullptr);
    }
    EXPECT_EQ(*destroyed, 1);
    EXPECT_TRUE(held.IsCanceled());
}

} // namespace
