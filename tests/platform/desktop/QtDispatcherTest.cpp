/*
 * Checks that actions posted to a QtDispatcher run later on the GUI thread, and that a coroutine
 * awaiting a worker's task resumes there. Each test posts or awaits first and then turns Qt's loop
 * through RunQtUntil, because the queued work needs that loop to run. The fixture installs a fresh
 * dispatcher as Dispatcher::Main() for each test and puts the former one back afterwards.
 */
#include "platform/desktop/DesktopRun.h"
#include "platform/desktop/QtDispatcher.h"

#include "platform/tasks/Task.h"
#include "platform/tasks/UnhandledErrors.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Platform::Desktop {
namespace {

class QtDispatcherTest : public testing::Test {
protected:
    static void SetUpTestSuite() { StartOffscreen(); }

    void SetUp() override {
        dispatcher = std::make_shared<QtDispatcher>();
        // Read before SetMain replaces it, or TearDown would put the test's own dispatcher back.
        previous = Dispatcher::Main();
        Dispatcher::SetMain(dispatcher);
    }
    void TearDown() override { Dispatcher::SetMain(previous); }

    // Runs Qt's loop until the condition holds or five seconds have passed.
    bool RunQtUntil(const std::function<bool()>& condition) {
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (condition())
                loop.quit();
        });
        check.start(1);
        // With the loop as its context, this shot is dropped if the loop is destroyed first, so an
        // early success leaves no late quit behind.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        // Asked again because the loop ends the same way on success and on timeout.
        return condition();
    }

    std::shared_ptr<QtDispatcher> dispatcher;
    std::shared_ptr<Dispatcher> previous;
};

TEST_F(QtDispatcherTest, ActionsFromWorkersRunOnTheGuiThreadInPostingOrder) {
    constexpr int perThread = 200;
    std::mutex mutex;
    std::vector<int> ran; // written on the GUI thread only; read after the loop
    std::atomic<int> count{0};
    std::atomic<bool> offThread{false};
    const auto gui = std::this_thread::get_id();
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                // t and i are copied, since the action runs after the worker has moved on or
                // ended.
                dispatcher->Post([&, t, i] {
                    if (std::this_thread::get_id() != gui)
                        offThread = true;
                    // The value holds both worker and position: t = 2, i = 5 gives 405, and 405 /
                    // 200 is 2 again.
                    ran.push_back(t * perThread + i);
                    ++count;
                });
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    ASSERT_TRUE(RunQtUntil([&] { return count == 4 * perThread; }));
    EXPECT_FALSE(offThread);
    // Each worker's actions in its own order.
    for (int t = 0; t < 4; ++t) {
        // Starts below worker 0's first value, which is 0. How the workers interleave is left
        // open.
        int last = -1;
        for (int value : ran)
            if (value / perThread == t) {
                EXPECT_GT(value, last);
                last = value;
            }
    }
}

TEST_F(QtDispatcherTest, APostFromTheGuiThreadRunsAfterTheCurrentStep) {
    std::vector<std::string> steps;
    dispatcher->Post([&] {
        steps.push_back("first");
        dispatcher->Post([&] { steps.push_back("posted by first"); });
        steps.push_back("first again");
    });
    EXPECT_TRUE(steps.empty()) << "never inline";
    EXPECT_TRUE(dispatcher->IsCurrentThread());
    ASSERT_TRUE(RunQtUntil([&] { return steps.size() == 3; }));
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "first again", "posted by first"}));
}

TEST_F(QtDispatcherTest, AnActionThatThrowsIsReportedAndTheLoopGoesOn) {
    std::vector<std::string> reported;
    auto before = UnhandledErrors::SetHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reported.push_back(e.what());
        }
    });
    bool after = false;
    dispatcher->Post([] { throw std::runtime_error("boom"); });
    dispatcher->Post([&] { after = true; });
    // EXPECT, not ASSERT: a timeout must still reach the line that restores the handler, which
    // refers to this test's locals.
    EXPECT_TRUE(RunQtUntil([&] { return after; }));
    UnhandledErrors::SetHandler(before);
    EXPECT_EQ(reported, std::vector<std::string>{"boom"});
}

TEST_F(QtDispatcherTest, AwaitsOnTheGuiThreadResumeThere) {
    // A coroutine started on the GUI thread that awaits a worker's task comes back to the GUI thread.
    std::atomic<bool> done{false};
    std::thread::id resumedOn;
    // The closure is kept in a named variable because the coroutine reaches its captures through
    // it after suspending.
    auto flow = [&]() -> Task<> {
        co_await Task<>::Run([] {});
        // Stored before done is set, so whoever sees done as true also sees this id.
        resumedOn = std::this_thread::get_id();
        done = true;
    };
    auto task = flow();
    ASSERT_TRUE(RunQtUntil([&] { return done.load(); }));
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

} // namespace
} // namespace Platform::Desktop
