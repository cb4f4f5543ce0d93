// Cost of the task runtime's two hand-offs, side by side with a plain std::async round trip as the peer:
// posting an action to the UI loop and running it, and a Task::Run round trip through the worker pool.
#include "platform/tasks/Task.h"
#include "platform/tasks/UiLoop.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Platform;

namespace {

// Post one action to the UI loop and run it, both on the UI thread (what a posted step costs the loop).
void UiPostAndRun(benchmark::State& state) {
    UiLoop loop;
    int counter = 0;
    for (auto _ : state) {
        loop.Post([&counter] { ++counter; });
        loop.RunUntilIdle();
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(UiPostAndRun);

// Post from another thread to a UI loop running on its own thread and wait until the action has run.
void UiPostRoundTrip(benchmark::State& state) {
    auto loop = std::make_shared<UiLoop>();
    std::thread uiThread([loop] { loop->Run(); });
    std::atomic<int> done{0};
    int expected = 0;
    for (auto _ : state) {
        ++expected;
        loop->Post([&done] {
            done.fetch_add(1, std::memory_order_release);
            done.notify_one();
        });
        for (int seen = done.load(std::memory_order_acquire); seen != expected; seen = done.load(std::memory_order_acquire))
            done.wait(seen, std::memory_order_acquire);
    }
    loop->Quit();
    uiThread.join();
}
BENCHMARK(UiPostRoundTrip)->UseRealTime();

void TaskRunRoundTrip(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Task<>::Run([] { return 1; }).Result());
}
BENCHMARK(TaskRunRoundTrip)->UseRealTime();

void StdAsyncRoundTrip(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(std::async(std::launch::async, [] { return 1; }).get());
}
BENCHMARK(StdAsyncRoundTrip)->UseRealTime();

// Keeps each benchmark's time per iteration for the comparison printed at the end.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (!run.error_occurred && run.iterations > 0)
                nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime() * Factor(run.time_unit);
        }
    }

    std::map<std::string, double> nanoseconds;

private:
    static double Factor(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1;
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto find = [&](const char* prefix) {
        for (const auto& [name, ns] : reporter.nanoseconds) {
            if (name.rfind(prefix, 0) == 0)
                return ns;
        }
        return 0.0;
    };
    double peer = find("StdAsyncRoundTrip");
    std::printf("\nWorker threads: %u\n", Detail::WorkerCount());
    std::printf("%-20s %12s %16s\n", "hand-off", "ns per op", "time / async");
    for (const char* name : {"UiPostAndRun", "UiPostRoundTrip", "TaskRunRoundTrip", "StdAsyncRoundTrip"}) {
        double ns = find(name);
        if (ns <= 0)
            continue;
        if (peer > 0)
            std::printf("%-20s %12.0f %16.4f\n", name, ns, ns / peer);
        else
            std::printf("%-20s %12.0f %16s\n", name, ns, "-");
    }
    return 0;
}
