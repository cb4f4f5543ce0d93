// fieldapp: the field app. It runs as on the device, in a window the size of the phone's screen, until the
// window is closed. With --scenario it runs headless instead, driven by a scenario file, and prints what the
// screen shows; with --screenshot as well, it also draws each of those screens to a PNG file.
//
// Built twice: fieldapp-desktop holds the desktop renderer and runs everything; fieldapp runs a headless
// scenario itself, without loading any GUI library (a third of them would be most of its start), and hands
// the window and the screenshots over to fieldapp-desktop beside it.

#include "app/AppDelegate.h"
#include "app/Program.h"
#include "app/ScenarioRunner.h"

#if FIELDAPP_DESKTOP
#include "platform/desktop/DesktopRun.h"
#include "platform/desktop/ImageFiles.h"
#endif
#include "platform/storage/DataDirectory.h"
#include "platform/tasks/Workers.h"
#include "screens/RootPage.h"
#include "views/ViewTypes.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#if !FIELDAPP_DESKTOP
#include <unistd.h>
#endif

namespace {

constexpr const char* Usage =
    "usage: fieldapp [--data-dir DIR] [--scenario FILE [--screenshot DIR [--check-layout]] [--print-screens]]\n"
    "  --data-dir DIR    keep the app's data (storage folder, login, preferences) in DIR instead of the\n"
    "                    user's data folder\n"
    "  --scenario FILE   run headless: launch the app, take the steps of FILE (see app/scenarios/ and below)\n"
    "                    and print each, with the screen at the start and where a step fails; the exit code is\n"
    "                    0 when every step passed, 1 when one failed\n"
    "  --screenshot DIR  with --scenario: also draw the screen after the start and after each step, off screen,\n"
    "                    to DIR/NN-....png (no display needed)\n"
    "  --check-layout    with --screenshot: also fail the run when, after a step, a text does not fit its\n"
    "                    element or an element lies partly outside the window; each fault is named once\n"
    "  --print-screens   with --scenario: print the screen after every step as well\n"
    "Without --scenario the app opens its window; that needs a display (DISPLAY or WAYLAND_DISPLAY).\n";

#if FIELDAPP_DESKTOP
constexpr const char* NoDisplay =
    "fieldapp: there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
    "  On a desktop, run it from a graphical session. On a machine without one, run it on a virtual display:\n"
    "      xvfb-run -a -s '-screen 0 1280x1024x24' build/app/fieldapp\n"
    "  (Debian: apt-get install xvfb xauth), or use the headless runner: fieldapp --scenario FILE.\n";

// "01-line-4-tap-tile_primary.png": the step's place and its words, kept to what file names take everywhere.
std::string ShotName(std::size_t index, const ScenarioStep* step) {
    char number[16];
    std::snprintf(number, sizeof number, "%02zu", index);
    std::string name = number;
    if (!step)
        return name + "-start.png";
    name += "-line-" + std::to_string(step->Line) + "-" + step->Verb;
    std::string words = step->Target.empty() ? std::string() : "-" + step->Target;
    for (char c : words) {
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
        if (name.size() < 60)
            name += plain ? c : '_';
    }
    return name + ".png";
}

#else
// The window and the screenshots are fieldapp-desktop's: it takes over this process with the same arguments.
int RunDesktop(char** argv) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto desktop = (error ? std::filesystem::path(argv[0]) : self).parent_path() / "fieldapp-desktop";
    argv[0] = const_cast<char*>(desktop.c_str());
    ::execv(desktop.c_str(), argv);
    std::cerr << "fieldapp: cannot start " << desktop << ": " << std::strerror(errno) << "\n";
    return 1;
}
#endif

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    std::optional<std::string> scenario;
    std::optional<std::filesystem::path> screenshots;
    bool checkLayout = false;
    bool printScreens = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto& arg = args[i];
        if (arg == "--print-screens") {
            printScreens = true;
        } else if (arg == "--scenario" || arg == "--data-dir" || arg == "--screenshot") {
            if (i + 1 == args.size()) {
                std::cerr << "fieldapp: " << arg << " needs a value\n" << Usage;
                return 2;
            }
            const auto& value = args[++i];
            if (arg == "--scenario")
                scenario = value;
            else if (arg == "--screenshot")
                screenshots = value;
            else
                Platform::Storage::DataDirectory::SetPath(value);
        } else if (arg == "--check-layout") {
            checkLayout = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << Usage << "The steps of a scenario:\n" << ScenarioUsage();
            return 0;
        } else {
            std::cerr << "fieldapp: unknown argument '" << arg << "'\n" << Usage;
            return 2;
        }
    }
    if (screenshots && !scenario) {
        std::cerr << "fieldapp: --screenshot draws the screens of a scenario: give one with --scenario\n" << Usage;
        return 2;
    }
    if (checkLayout && !screenshots) {
        std::cerr << "fieldapp: --check-layout looks at the drawn screens: give --screenshot DIR\n" << Usage;
        return 2;
    }
#if !FIELDAPP_DESKTOP
    if (!scenario || screenshots)
        return RunDesktop(argv);
#endif

    // Work still running on a worker when main returns (a reload the last step did not wait for) must end
    // before the statics it may use go.
    struct StopWorkersOnReturn {
        ~StopWorkersOnReturn() { Platform::StopWorkers(); }
    } stopWorkersOnReturn;

    AppDelegate::SetComponentInitialisation(&RegisterViewTypes);
    AppDelegate::SetRootPageFactory(&CreateRootPage);
    try {
        if (scenario && !screenshots)
            return RunScenarioFile(*scenario, std::cout, std::cerr, {}, printScreens);
#if FIELDAPP_DESKTOP
        Platform::Desktop::ImageFiles::AddFolder(FIELDAPP_RESOURCES_DIR);
        if (scenario) {
            std::filesystem::create_directories(*screenshots);
            // Qt first, so that the dumps are measured with the fonts the pictures are drawn with.
            Platform::Desktop::StartOffscreen();
            std::unique_ptr<Platform::Desktop::OffscreenScreen> screen;
            bool saved = true;
            std::set<std::string> faults;
            ScenarioWatcher watcher;
            watcher.Launched = [&](const std::shared_ptr<Platform::Forms::Application>& application) {
                screen = std::make_unique<Platform::Desktop::OffscreenScreen>();
                screen->Show(application);
            };
            watcher.ScreenShown = [&](std::size_t index, const ScenarioStep* step) {
                const auto file = *screenshots / ShotName(index, step);
                if (!screen->Save(file)) {
                    std::cerr << "fieldapp: cannot write " << file << "\n";
                    saved = false;
                }
                if (checkLayout)
                    for (const auto& fault : screen->CheckLayout())
                        if (faults.insert(fault.Describe()).second)
                            std::cerr << "fieldapp: layout: " << fault.Describe() << "\n";
            };
            const int result = RunScenarioFile(*scenario, std::cout, std::cerr, watcher, printScreens);
            screen.reset();
            return result == 0 && (!saved || !faults.empty()) ? 1 : result;
        }
        if (!Platform::Desktop::HasDisplay()) {
            std::cerr << NoDisplay;
            return 1;
        }
        Platform::Desktop::UseWindow("Field app");
        return Program::Main(args);
#else
        return 1; // handed over above
#endif
    } catch (const std::exception& error) {
        std::cerr << "fieldapp: " << error.what() << "\n";
        return 1;
    }
}
