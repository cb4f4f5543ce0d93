// Cost of the task runtime's two hand-offs, side by side with a plain std::async round trip as the peer:
// posting an action to the UI loop and running it, and a Task::Run round trip through the worker pool.
//
// Usage: tasks_bench [rounds]. Each round times a block of each hand-off, in turned order, and the ratios to
// the peer are taken round by round (bench/common/PairedRuns.h).
#include "bench/common/PairedRuns.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/UiLoop.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <thread>
#include <vector>

using namespace Platform;

namespace {

constexpr int DefaultRounds = 15;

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
    const double ns = Block(1000, [&] {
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
    return Block(1000, [] { Keep(Task<>::Run([] { return 1; }).Result()); });
}

double StdAsyncRoundTrip() {
    return Block(100, [] { Keep(std::async(std::launch::async, [] { return 1; }).get()); });
}

struct HandOff {
    const char* Name;
    double (*Measure)();
};

constexpr HandOff HandOffs[] = {
    {"UiPostAndRun", UiPostAndRun},
    {"UiPostRoundTrip", UiPostRoundTrip},
    {"TaskRunRoundTrip", TaskRunRoundTrip},
    {"StdAsyncRoundTrip", StdAsyncRoundTrip}, // the peer: last
};
constexpr int Peer = 3;

} // namespace

int main(int argc, char** argv) {
    const int rounds = Bench::RoundsArgument(argc, argv, DefaultRounds);
    const auto ns = Bench::Interleave(4, rounds, [](int side) { return HandOffs[side].Measure(); });

    std::printf("%d rounds of one block per hand-off, in turned order; worker threads: %u\n", rounds,
                Detail::WorkerCount());
    std::printf("%-20s %-28s %s\n", "hand-off", "ns per op, median (min-max)", "time / async per round");
    for (int side = 0; side < 4; ++side) {
        std::printf("%-20s %-28s %s\n", HandOffs[side].Name, Bench::Describe(Bench::SpreadOf(ns[side]), 0).c_str(),
                    Bench::Describe(Bench::RatioSpread(ns[side], ns[Peer]), 4).c_str());
    }
    return 0;
}
