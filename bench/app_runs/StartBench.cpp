// app_start_bench: the app's start to the home hub shown, headless (fieldapp --scenario, which loads no GUI
// library) against the same start that draws screenshots (--screenshot, which loads the desktop renderer and
// Qt). Each run is a process of its own; the time runs from its start to the first screen it prints (the hub,
// laid out). Every round runs each side once, in turned order; the ratio is taken round by round.
// Target: the headless start at most 0.5x the start with screenshots, by the median ratio.
//
// Usage: app_start_bench [rounds].

#include "bench/app_runs/AppProcess.h"
#include "bench/common/PairedRuns.h"

#include "platform/storage/TemporaryDataDirectory.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

namespace {

constexpr int DefaultRounds = 10;
constexpr Bench::Target StartTarget{Bench::Target::Bound::AtMost, 0.5};

} // namespace

int main(int argc, char** argv) {
    const int rounds = Bench::RoundsArgument(argc, argv, DefaultRounds);
    Platform::Storage::TemporaryDataDirectory folder;
    const auto scenario = folder.Path() / "hub.txt";
    std::ofstream(scenario) << "expect \"Choose an area to begin\"\n";
    int failed = 0;
    int run = 0;
    auto samples = Bench::Interleave(2, rounds + 1, [&](int side) {
        const auto data = folder.Path() / ("data-" + std::to_string(++run));
        std::vector<std::string> arguments{"--data-dir", data.string(), "--scenario", scenario.string()};
        if (side == 1)
            arguments.insert(arguments.end(), {"--screenshot", (folder.Path() / "shots").string()});
        const auto result = Bench::RunApp(FIELDAPP_PATH, arguments, {}, "Screen ");
        if (result.ExitCode != 0 || result.MarkMs < 0) {
            ++failed;
            std::cerr << "a run failed (exit " << result.ExitCode << "):\n" << result.Output << "\n";
        }
        fs::remove_all(data);
        return result.MarkMs;
    });
    if (failed)
        return 1;
    // The first round warms the file cache for both sides; it is not counted.
    for (auto& side : samples)
        side.erase(side.begin());
    std::cout << "app_start_bench: " << rounds << " rounds, each side once per round in turned order\n"
              << "start to the home hub shown, ms (median, min-max)\n"
              << "  headless (--scenario)            " << Bench::Describe(Bench::SpreadOf(samples[0]), 1) << "\n"
              << "  with screenshots (--screenshot)  " << Bench::Describe(Bench::SpreadOf(samples[1]), 1) << "\n";
    const bool met = Bench::PrintRatio("headless / with screenshots:", Bench::RatioSpread(samples[0], samples[1]),
                                       StartTarget, 2);
    return met ? 0 : 1;
}
