#include "platform/tasks/Task.h"
#include "platform/tasks/Workers.h"

#include "tests/platform/tasks/TaskTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Platform;
using namespace Platform::Testing;
using namespace std::chrono_literals;

namespace {

Task<int> AddLater(Task<int> a, int b) {
    co_return co_await a + b;
}

Task<> ThrowAfter(Task<> before, std::exception_ptr error) {
    co_await before;
    std::rethrow_exception(error);
}

Task<int> ThrowAtOnce() {
    throw std::runtime_error("at once");
    co_return 0;
}

Task<> CancelAfter(Task<> before) {
    co_await before;
    throw TaskCanceledException();
}

std::string Outcome(const Task<int>& task) {
    if (task.IsCanceled())
        return "canceled";
    if (task.IsFaulted())
        return "faulted: " + WhatOf(task.Exception());
    return "value: " + std::to_string(task.Result());
}

TEST(TaskTest, CoroutineCarriesValueExceptionOrCancellation) {
    TaskCompletionSource<> gate;
    auto sum = AddLater(gate.GetTask().ContinueWith([](Task<>) { return 40; }), 2);
    auto failed = ThrowAfter(gate.GetTask(), std::make_exception_ptr(std::runtime_error("boom")));
    auto canceled = CancelAfter(gate.GetTask());
    auto failedAtOnce = ThrowAtOnce();

    EXPECT_FALSE(sum.IsCompleted());
    EXPECT_FALSE(failed.IsCompleted());
    EXPECT_TRUE(failedAtOnce.IsFaulted()) << "the body runs up to its first suspension when created";
    gate.SetResult();

    EXPECT_EQ(sum.Result(), 42);
    EXPECT_TRUE(sum.IsCompletedSuccessfully());
    EXPECT_THROW(failed.Result(), std::runtime_error);
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(WhatOf(failed.Exception()), "boom");
    canceled.Wait();
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_FALSE(canceled.IsFaulted());
    EXPECT_EQ(canceled.Exception(), nullptr);
    EXPECT_THROW(canceled.Result(), TaskCanceledException);
    EXPECT_STREQ(TaskCanceledException().what(), "A task was canceled.");
}

TEST(TaskTest, CompletedFactories) {
    EXPECT_EQ(Task<int>::FromResult(5).Result(), 5);
    EXPECT_EQ(Task<>::FromResult(std::string("text")).Result(), "text");
    EXPECT_TRUE(Task<>::CompletedTask().IsCompletedSuccessfully());
    auto failed = Task<int>::FromException(std::make_exception_ptr(std::logic_error("bad")));
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.Result(), std::logic_error);
    EXPECT_TRUE(Task<std::string>::FromCanceled().IsCanceled());
    EXPECT_THROW(Task<>::FromCanceled().Result(), TaskCanceledException);
    EXPECT_THROW((void)Task<>::FromException(nullptr), std::invalid_argument);
    EXPECT_THROW(Task<int>().Wait(), std::logic_error);
}

TEST(TaskTest, RunOnWorkerWithValueVoidOrInnerTask) {
    auto callerThread = std::this_thread::get_id();
    auto value = Task<>::Run([] { return std::this_thread::get_id(); });
    std::atomic<bool> ran{false};
    auto nothing = Task<>::Run([&] { ran = true; });
    TaskCompletionSource<int> inner;
    Task<int> unwrapped = Task<>::Run([task = inner.GetTask()] { return task; });
    auto thrown = Task<>::Run([]() -> int { throw std::out_of_range("range"); });

    EXPECT_NE(value.Result(), callerThread);
    nothing.Wait();
    EXPECT_TRUE(ran);
    EXPECT_THROW(thrown.Result(), std::out_of_range);
    EXPECT_FALSE(unwrapped.IsCompleted());
    inner.SetResult(9);
    EXPECT_EQ(unwrapped.Result(), 9);
}

TEST(TaskTest, WorkersCountAsIdleOnlyOnceWhatTheirWorkHeldIsGone) {
    // What a work item captures goes with the item: a waiter told "idle" finds it gone.
    struct Held {
        std::atomic<bool>& gone;
        ~Held() {
            std::this_thread::sleep_for(50ms);
            gone = true;
        }
    };
    std::atomic<bool> gone{false};
    std::atomic<bool> release{false};
    {
        auto held = std::shared_ptr<Held>(new Held{gone});
        (void)Task<>::Run([held = std::move(held), &release] {
            while (!release)
                std::this_thread::sleep_for(1ms);
        });
    }
    EXPECT_FALSE(WaitForWorkersIdle(20ms));
    release = true;
    EXPECT_TRUE(WaitForWorkersIdle(5s));
    EXPECT_TRUE(gone);
}

TEST(TaskTest, ContinueWithRunsOnWorkerWhateverTheOutcome) {
    struct Row {
        const char* name;
        std::function<void(TaskCompletionSource<int>&)> complete;
        std::string expected;
    };
    const Row rows[] = {
        {"value", [](auto& s) { s.SetResult(1); }, "value: 1"},
        {"fault", [](auto& s) { s.SetException(std::make_exception_ptr(std::runtime_error("x"))); }, "faulted: x"},
        {"cancel", [](auto& s) { s.SetCanceled(); }, "canceled"},
    };
    for (const auto& row : rows) {
        for (bool completeFirst : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (completeFirst ? ", completed before" : ", completed after"));
            TaskCompletionSource<int> source;
            if (completeFirst)
                row.complete(source);
            auto seen = source.GetTask().ContinueWith([](Task<int> task) {
                EXPECT_TRUE(Detail::IsWorkerThread());
                return Outcome(task);
            });
            if (!completeFirst)
                row.complete(source);
            EXPECT_EQ(seen.Result(), row.expected);
        }
    }
}

TEST(TaskTest, ContinueWithUnwrapsAndCarriesItsOwnFault) {
    auto chained = Task<>::FromResult(2).ContinueWith([](Task<int> t) { return Task<>::FromResult(t.Result() * 10); });
    EXPECT_EQ(chained.Result(), 20);
    auto failing = Task<>::CompletedTask().ContinueWith([](const Task<>&) { throw std::runtime_error("in continuation"); });
    failing.Wait(); // waits for any outcome, never throws
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
}

TEST(TaskTest, CompletionSourceCompletesOnce) {
    TaskCompletionSource<int> source;
    source.SetResult(1);
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_THROW(source.SetResult(3), std::logic_error);
    EXPECT_THROW(source.SetCanceled(), std::logic_error);
    EXPECT_EQ(source.GetTask().Result(), 1);

    TaskCompletionSource<> other;
    EXPECT_TRUE(other.TrySetCanceled());
    EXPECT_THROW(other.SetResult(), std::logic_error);
    EXPECT_TRUE(other.GetTask().IsCanceled());
}

TEST(TaskTest, DelayCompletesAfterItsTime) {
    EXPECT_TRUE(Task<>::Delay(0).IsCompleted());
    EXPECT_THROW((void)Task<>::Delay(-1), std::out_of_range);
    auto start = std::chrono::steady_clock::now();
    auto delay = Task<>::Delay(30ms);
    delay.Wait();
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
    EXPECT_TRUE(delay.IsCompletedSuccessfully());
}

// Completion races with registration and with Wait() on other threads; run under ThreadSanitizer this also
// shows the outcome is published safely.
TEST(TaskTest, CompletionRacingWithAwaitersAndWaiters) {
    struct Payload {
        std::vector<int> numbers;
    };
    constexpr int rounds = 500;
    for (int round = 0; round < rounds; ++round) {
        TaskCompletionSource<Payload> source;
        auto task = source.GetTask();
        auto awaitedOnWorker = Task<>::Run([task] { return task; });
        auto continued = task.ContinueWith([](Task<Payload> t) { return t.Result().numbers.size(); });
        std::size_t waitedSize = 0;
        std::thread waiter([&] { waitedSize = task.Result().numbers.size(); });
        std::thread completer([&] { source.SetResult(Payload{{round, round, round}}); });
        completer.join();
        waiter.join();
        ASSERT_EQ(waitedSize, 3u);
        ASSERT_EQ(awaitedOnWorker.Result().numbers.at(2), round);
        ASSERT_EQ(continued.Result(), 3u);
    }
}

Task<int> Chain(int depth) {
    if (depth == 0)
        co_return co_await Task<>::Run([] { return 0; });
    co_return co_await Chain(depth - 1) + 1;
}

TEST(TaskTest, NestedAwaitsOnWorkers) {
    std::vector<Task<int>> chains;
    for (int i = 0; i < 50; ++i)
        chains.push_back(Task<>::Run([] { return Chain(20); }));
    for (auto& chain : chains)
        EXPECT_EQ(chain.Result(), 20);
}

} // namespace
