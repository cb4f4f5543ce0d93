// The item list's refresh, split as the page splits it: the worker's part (the reachability check, the list
// request and its JSON) and the UI thread's part (clearing the rows, adding one row per item, and the layout of
// the page with all its rows). Run with 100 and with 1,000 items from an in-process KVAR sandbox: 1,000 rows
// may take the UI thread at most ten times as long as 100. (How fast a row is against plain Qt Widgets is
// render_bench's measure, side by side; an absolute time here would only follow the machine's load.)

#include "app/App.h"
#include "app/Texts.h"
#include "bench/common/BenchSandbox.h"
#include "bench/common/PairedRuns.h"
#include "contracts/kvar/ItemRecord.h"
#include "sandbox/SampleData.h"
#include "sandbox/SandboxHost.h"
#include "screens/ItemListPage.h"
#include "screens/RootPage.h"
#include "services/AccountService.h"
#include "services/ApiConstants.h"
#include "services/ApiSettings.h"
#include "services/ItemService.h"
#include "services/PrimaryApiClient.h"
#include "views/ViewTypes.h"

#include "platform/forms/layout/LayoutEngine.h"
#include "platform/forms/layout/Screen.h"
#include "platform/storage/TemporaryDataDirectory.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using KVAR::ApiModels::ItemRecord;

namespace {

constexpr int DefaultRounds = 15;
constexpr double LinearFactor = 10.0;
constexpr const char* UserName = "bench";
constexpr const char* Password = "bench password";

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Split {
    std::vector<double> Worker;
    std::vector<double> Ui;
};

// One refresh as the page runs it: the worker's steps, then the UI thread's clear, rows and layout.
void Refresh(ItemListPage& page, std::size_t expected, Split& split) {
    const auto workerStart = Clock::now();
    if (!PrimaryApiClient::IsServerReachableAsync().Result())
        throw std::runtime_error("the sandbox did not answer");
    auto items = ItemService::GetItemsAsync().Result();
    if (!items || items->size() != expected)
        throw std::runtime_error("the sandbox gave no list of the expected length");
    std::vector<std::shared_ptr<ItemRecord>> rows;
    rows.reserve(items->size());
    for (auto& item : *items)
        rows.push_back(std::make_shared<ItemRecord>(std::move(item)));
    split.Worker.push_back(MsSince(workerStart));

    const auto uiStart = Clock::now();
    page.ItemRows->Children().Clear();
    for (const auto& item : rows)
        page.AddItemRow(item);
    Platform::Forms::LayoutEngine engine;
    const auto size = Platform::Forms::Screen::PhoneSize;
    engine.Measure(page, size.Width, size.Height);
    engine.Arrange(page, Platform::Forms::Rectangle(0, 0, size.Width, size.Height));
    split.Ui.push_back(MsSince(uiStart));
    if (page.ItemRows->Children().Count() != expected)
        throw std::runtime_error("the page does not show every row");
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = Bench::RoundsArgument(argc, argv, DefaultRounds);
    Platform::Storage::TemporaryDataDirectory dataDirectory;
    const fs::path folder = dataDirectory.Path() / "bench";
    fs::create_directories(folder);

    // 1,000 generated items; the 100-item list is the sandbox's own generator's first hundred, served as the
    // list's body while the 100-row side runs.
    Sandbox::SandboxOptions options = Bench::SandboxFor(folder, UserName, Password);
    options.GeneratedItems = 1000;
    Sandbox::SandboxHost sandbox(options);
    ::setenv(std::string(PrimaryApiSettings::EnvironmentVariable).c_str(), sandbox.KvarRoot().c_str(), 1);
    Sandbox::SampleData hundred(Sandbox::SandboxOptions::DefaultDataFolder());
    hundred.GenerateItems(100);
    const std::string hundredItems = hundred.Items();
    const std::string itemsPath = "/api/" + std::string(ApiConstants::ItemsPath);

    RegisterViewTypes();
    auto app = std::make_shared<App>(&CreateRootPage);
    const auto login = AccountService::LoginAsync(UserName, Password).Result();
    if (!login || !login->FirstText) {
        std::cerr << "the sandbox refused the login\n";
        return 1;
    }
    app->Properties()[std::string(ApiConstants::LoginTokenKey)] = *login->FirstText;

    // A page per list length: each refresh clears the rows of the same list before, as a page that appears
    // again does.
    const std::shared_ptr<ItemListPage> pages[2] = {std::make_shared<ItemListPage>(), std::make_shared<ItemListPage>()};
    Split splits[2];
    (void)Bench::Interleave(2, rounds, [&](int side) {
        if (side == 0)
            sandbox.Kvar().SetFault("GET", itemsPath, Sandbox::Fault::WithJsonBody(hundredItems));
        else
            sandbox.Kvar().ClearFaults();
        const auto start = Clock::now();
        Refresh(*pages[side], side == 0 ? 100 : 1000, splits[side]);
        return MsSince(start);
    });

    std::cout << "rounds: " << rounds << ", both list lengths once per round in turned order\n\n"
              << "rows    worker: network + JSON, ms     UI thread: clear + add + layout, ms\n"
              << " 100    " << Bench::Describe(Bench::SpreadOf(splits[0].Worker), 2) << "          "
              << Bench::Describe(Bench::SpreadOf(splits[0].Ui), 2) << "\n"
              << "1000    " << Bench::Describe(Bench::SpreadOf(splits[1].Worker), 2) << "          "
              << Bench::Describe(Bench::SpreadOf(splits[1].Ui), 2) << "\n\n";
    std::cout << "ratio per round, median (min-max):\n";
    Bench::PrintRatio("UI thread, 1000 rows / 100 rows:", Bench::RatioSpread(splits[1].Ui, splits[0].Ui),
                      {Bench::Target::Bound::AtMost, LinearFactor});
    return 0;
}
