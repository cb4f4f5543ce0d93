// fieldapp: the field app. With --scenario it runs headless, driven by a scenario file, and prints what the
// screen shows after each step; without it, it runs as on the device until it is closed.

#include "app/AppDelegate.h"
#include "app/Program.h"
#include "app/ScenarioRunner.h"

#include "platform/storage/DataDirectory.h"
#include "screens/RootPage.h"
#include "views/ViewTypes.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* Usage =
    "usage: fieldapp [--data-dir DIR] [--scenario FILE]\n"
    "  --data-dir DIR   keep the app's data (storage folder, login, preferences) in DIR instead of the\n"
    "                   user's data folder\n"
    "  --scenario FILE  run headless: launch the app, take the steps of FILE (see app/scenarios/) and print the\n"
    "                   screen after each step; the exit code is 0 when every step passed, 1 when one failed\n";

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    std::optional<std::string> scenario;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto& arg = args[i];
        if (arg == "--scenario" || arg == "--data-dir") {
            if (i + 1 == args.size()) {
                std::cerr << "fieldapp: " << arg << " needs a value\n" << Usage;
                return 2;
            }
            const auto& value = args[++i];
            if (arg == "--scenario")
                scenario = value;
            else
                Platform::Storage::DataDirectory::SetPath(value);
        } else if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        } else {
            std::cerr << "fieldapp: unknown argument '" << arg << "'\n" << Usage;
            return 2;
        }
    }

    AppDelegate::SetComponentInitialisation(&RegisterViewTypes);
    AppDelegate::SetRootPageFactory(&CreateRootPage);
    try {
        if (scenario)
            return RunScenarioFile(*scenario, std::cout, std::cerr);
        std::cerr << "fieldapp: no renderer is built yet, so nothing is shown; the app runs until it is stopped. "
                     "Pass --scenario FILE to drive it headless.\n";
        return Program::Main(args);
    } catch (const std::exception& error) {
        std::cerr << "fieldapp: " << error.what() << "\n";
        return 1;
    }
}
