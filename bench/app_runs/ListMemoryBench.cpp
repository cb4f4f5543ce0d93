// list_memory_bench: what the item list costs the app in memory and time, the app run as its own process from
// its start to the list shown: signed in against an in-process sandbox that serves 1,000 items, and one that
// serves 100, side by side. Each round runs both, in turned order; the figures are each run's peak resident
// memory (as the kernel counts it) and its wall time. Target: the 1,000-item run's peak at most 1.25x the
// 100-item run's, by the median ratio.
//
// Usage: list_memory_bench [rounds] [--large]. With --large, a hostile server's list of 100,000 items runs once
// after the rounds, against its targets: peak memory at most 1 GB, and time at most 1.2x of 100 times a
// 1,000-item run's median. Those items are all the sample item without entries (about 36 MB of JSON): items
// with entries would pass the HTTP client's response cap, which the app rightly refuses, and the 1,000-item
// runs it is held against serve the same item.

#include "bench/app_runs/AppProcess.h"
#include "bench/common/BenchSandbox.h"
#include "bench/common/PairedRuns.h"

#include "platform/storage/TemporaryDataDirectory.h"
#include "sandbox/ContractNames.h"
#include "sandbox/SandboxHost.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace fs = std::filesystem;

namespace {

constexpr int DefaultRounds = 3;
constexpr const char* UserName = "bench";
constexpr const char* Password = "bench password";
constexpr Bench::Target PeakTarget{Bench::Target::Bound::AtMost, 1.25};
constexpr double LargePeakLimitMiB = 1024;
constexpr double LargeTimeFactor = 1.2;

struct ListServer {
    // dataFolder: the sample data the items are generated from; empty for the one shipped with the sources.
    ListServer(const fs::path& folder, int items, const fs::path& dataFolder = {}) : Items(items) {
        fs::create_directories(folder);
        auto options = Bench::SandboxFor(folder, UserName, Password);
        options.GeneratedItems = items;
        if (!dataFolder.empty())
            options.DataFolder = dataFolder;
        Host = std::make_unique<Sandbox::SandboxHost>(options);
    }
    int Items;
    std::unique_ptr<Sandbox::SandboxHost> Host;
};

// The shipped sample data with only its items that have no entries, so that every generated item is one of them.
fs::path SampleDataWithoutEntries(const fs::path& folder) {
    const auto data = folder / "items-without-entries";
    fs::create_directories(data);
    for (const auto& file : fs::directory_iterator(Sandbox::SandboxOptions::DefaultDataFolder()))
        fs::copy_file(file.path(), data / file.path().filename());
    const auto itemsFile = data / "items.json";
    const auto items = nlohmann::json::parse(std::ifstream(itemsFile));
    auto kept = nlohmann::json::array();
    for (const auto& item : items) {
        const auto entries = item.find(Sandbox::ContractNames::Entries);
        if (entries == item.end() || entries->empty())
            kept.push_back(item);
    }
    if (kept.empty())
        throw std::runtime_error("the sample data has no item without entries");
    std::ofstream(itemsFile, std::ios::trunc) << kept.dump();
    return data;
}

// Signs in, opens the list and waits for its last row.
Bench::AppRun ShowList(const ListServer& server, const fs::path& folder, int run) {
    const auto scenario = folder / ("list-" + std::to_string(server.Items) + ".txt");
    std::ofstream(scenario) << "wait\ntap tile_primary.png\ntype UserNameEntry " << UserName
                            << "\ntype PasswordEntry " << Password << "\nclick \"Log in\"\nwait-for Items\n"
                            << "click Items\nwait-for G-" << server.Items << "\n";
    const auto data = folder / ("data-" + std::to_string(run));
    auto result = Bench::RunApp(FIELDAPP_PATH, {"--data-dir", data.string(), "--scenario", scenario.string()},
                                {"FIELDAPP_KVAR_ROOT=" + server.Host->KvarRoot(),
                                 "FIELDAPP_CARGOMIND_ROOT=" + server.Host->CargomindRoot()});
    fs::remove_all(data);
    if (result.ExitCode != 0)
        throw std::runtime_error("the run of " + std::to_string(server.Items) + " items failed:\n" + result.Output);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    bool large = false;
    if (argc > 1 && std::strcmp(argv[argc - 1], "--large") == 0) {
        large = true;
        --argc;
    }
    const int rounds = Bench::RoundsArgument(argc, argv, DefaultRounds);
    Platform::Storage::TemporaryDataDirectory folder;
    const ListServer servers[2] = {{folder.Path() / "hundred", 100}, {folder.Path() / "thousand", 1000}};
    std::vector<double> peaks[2], times[2];
    int run = 0;
    try {
        (void)Bench::Interleave(2, rounds, [&](int side) {
            const auto result = ShowList(servers[side], folder.Path(), ++run);
            peaks[side].push_back(result.PeakRssMiB);
            times[side].push_back(result.Ms);
            return result.Ms;
        });
    } catch (const std::exception& error) {
        std::cerr << "list_memory_bench: " << error.what() << "\n";
        return 1;
    }
    std::cout << "list_memory_bench: " << rounds << " rounds, each list length once per round in turned order\n"
              << "the app from its start to the list shown (median, min-max)\n"
              << "  items   peak RSS, MiB          wall time, ms\n";
    for (int side = 0; side < 2; ++side)
        std::cout << "  " << servers[side].Items << (side == 0 ? "     " : "    ")
                  << Bench::Describe(Bench::SpreadOf(peaks[side]), 1) << "     "
                  << Bench::Describe(Bench::SpreadOf(times[side]), 0) << "\n";
    const double perRowKiB =
        (Bench::SpreadOf(peaks[1]).Median - Bench::SpreadOf(peaks[0]).Median) * 1024.0 / 900.0;
    std::cout << "  about " << Bench::Fixed(perRowKiB, 1) << " KiB of peak memory per row\n";
    bool met = Bench::PrintRatio("peak RSS, 1000 items / 100 items:", Bench::RatioSpread(peaks[1], peaks[0]),
                                 PeakTarget, 2);
    std::cout << "  wall time, 1000 items / 100 items: "
              << Bench::Describe(Bench::RatioSpread(times[1], times[0]), 2) << "\n";

    if (large) {
        try {
            const auto data = SampleDataWithoutEntries(folder.Path());
            const ListServer thousand(folder.Path() / "thousand-lean", 1000, data);
            std::vector<double> thousandTimes;
            for (int round = 0; round < rounds; ++round)
                thousandTimes.push_back(ShowList(thousand, folder.Path(), ++run).Ms);
            const ListServer huge(folder.Path() / "huge", 100000, data);
            const auto result = ShowList(huge, folder.Path(), ++run);
            const double linear = 100 * Bench::SpreadOf(thousandTimes).Median;
            const bool peakMet = result.PeakRssMiB <= LargePeakLimitMiB;
            const bool timeMet = result.Ms <= LargeTimeFactor * linear;
            std::cout << "items without entries: 1000 items, " << rounds << " runs, wall time ms "
                      << Bench::Describe(Bench::SpreadOf(thousandTimes), 0) << "; 100000 items, one run\n"
                      << "  peak RSS " << Bench::Fixed(result.PeakRssMiB, 1) << " MiB, target <= "
                      << Bench::Fixed(LargePeakLimitMiB, 0) << " MiB" << (peakMet ? "" : "  TARGET MISSED") << "\n"
                      << "  wall time " << Bench::Fixed(result.Ms, 0) << " ms against 100 x the 1000-item run "
                      << Bench::Fixed(linear, 0) << " ms: " << Bench::Fixed(result.Ms / linear, 2)
                      << ", target <= " << Bench::Fixed(LargeTimeFactor, 2) << (timeMet ? "" : "  TARGET MISSED")
                      << "\n";
            met = met && peakMet && timeMet;
        } catch (const std::exception& error) {
            std::cout << "100000 items: " << error.what() << "  TARGET MISSED\n";
            met = false;
        }
    }
    return met ? 0 : 1;
}
