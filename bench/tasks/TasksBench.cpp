// Cost of the task runtime's hand-offs, side by side with the least a hand-off to another thread and back
// costs with the standard library: a request and its answer passed to a waiting thread under a mutex and a
// condition variable (the peer). Timed: posting an action to the UI loop and running it on the same thread,
// posting from another thread to the UI thread and waiting until it ran, and a Task::Run round trip through
// the worker pool. Targets: both round trips at most 1.5 times the peer's.
//
// Usage: tasks_bench [rounds]. Each round times a block of each hand-off, in turned order, and the ratios to
// the peer are taken round by round (bench/common/PairedRuns.h).
#include "bench/common/PairedRuns.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/UiLoop.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace Platform;

namespace {

constexpr int DefaultRounds = 41;
constexpr double RoundTripTarget = 1.5;
// Round trips per block: short blocks keep the samples of one round close together in time.
constexpr int RoundTrips = 200;

template <class T>
void Keep(T&& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

// Nanoseconds per operation over one block; blocks are sized so that each takes a few milliseconds at most.
template <class Operation>
double Block(int operations, Operation operation) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < operations; ++i)
        operation();
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / operations;
}

// Post one action to the UI loop and run it, both on the UI thread (what a posted step costs the loop).
double UiPostAndRun() {
    UiLoop loop;
    int counter = 0;
    const double ns = Block(20000, [&] {
        loop.Post([&counter] { ++counter; });
        loop.RunUntilIdle();
    });
    Keep(counter);
    return ns;
}

// Post from another thread to a UI loop running on its own thread and wait until the action has run.
double UiPostRoundTrip() {
    auto loop = std::make_shared<UiLoop>();
    std::thread uiThread([loop] { loop->Run(); });
    std::atomic<int> done{0};
    int expected = 0;
    const double ns = Block(RoundTrips, [&] {
        ++expected;
        loop->Post([&done] {
            done.fetch_add(1, std::memory_order_release);
            done.notify_one();
        });
        for (int seen = done.load(std::memory_order_acquire); seen != expected; seen = done.load(std::memory_order_acquire))
            done.wait(seen, std::memory_order_acquire);
    });
    loop->Quit();
    uiThread.join();
    return ns;
}

double TaskRunRoundTrip() {
    return Block(RoundTrips, [] { Keep(Task<>::Run([] { return 1; }).Result()); });
}

// The peer: one thread that waits for a request under a mutex and condition variable, runs it and hands the
// answer back the same way; the caller waits for the answer. A std::function carries the work, as it does
// into the runtime's queues.
class HandOffThread {
public:
    HandOffThread() : thread_([this] { Serve(); }) {}
    ~HandOffThread() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        requested_.notify_one();
        thread_.join();
    }

    // Each side notifies after it has let go of the mutex, so the woken thread does not block on it at once.
    int Call(std::function<int()> work) {
        std::unique_lock lock(mutex_);
        work_ = std::move(work);
        answered_ = false;
        lock.unlock();
        requested_.notify_one();
        lock.lock();
        done_.wait(lock, [this] { return answered_; });
        return answer_;
    }

private:
    void Serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            requested_.wait(lock, [this] { return stop_ || work_; });
            if (stop_)
                return;
            auto work = std::move(work_);
            work_ = nullptr;
            lock.unlock();
            const int answer = work();
            lock.lock();
            answer_ = answer;
            answered_ = true;
            lock.unlock();
            done_.notify_one();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable requested_;
    std::condition_variable done_;
    std::function<int()> work_;
    int answer_ = 0;
    bool answered_ = false;
    bool stop_ = false;
    std::thread thread_;
};

double MutexHandOffRoundTrip() {
    HandOffThread peer;
    return Block(RoundTrips, [&] { Keep(peer.Call([] { return 1; })); });
}

struct HandOff {
    const char* Name;
    double (*Measure)();
};

constexpr HandOff HandOffs[] = {
    {"UiPostAndRun", UiPostAndRun},
    {"UiPostRoundTrip", UiPostRoundTrip},
    {"TaskRunRoundTrip", TaskRunRoundTrip},
    {"MutexHandOff", MutexHandOffRoundTrip}, // the peer: last
};
constexpr int Peer = 3;

} // namespace

int main(int argc, char** argv) {
    const int rounds = Bench::RoundsArgument(argc, argv, DefaultRounds);
    const auto ns = Bench::Interleave(4, rounds, [](int side) { return HandOffs[side].Measure(); });

    std::printf("%d rounds of one block per hand-off, in turned order; worker threads: %u\n", rounds,
                Detail::WorkerCount());
    std::printf("%-20s %-28s %s\n", "hand-off", "ns per op, median (min-max)", "time / peer per round");
    for (int side = 0; side < 4; ++side) {
        std::printf("%-20s %-28s %s\n", HandOffs[side].Name, Bench::Describe(Bench::SpreadOf(ns[side]), 0).c_str(),
                    Bench::Describe(Bench::RatioSpread(ns[side], ns[Peer]), 4).c_str());
    }
    std::printf("round trips against the peer, per round, median (min-max):\n");
    const Bench::Target target{Bench::Target::Bound::AtMost, RoundTripTarget};
    bool met = Bench::PrintRatio("UiPostRoundTrip / MutexHandOff: ", Bench::RatioSpread(ns[1], ns[Peer]), target);
    met = Bench::PrintRatio("TaskRunRoundTrip / MutexHandOff:", Bench::RatioSpread(ns[2], ns[Peer]), target) && met;
    std::printf("%s\n", met ? "targets met" : "TARGETS MISSED");
    return 0;
}
