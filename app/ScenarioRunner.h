#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Forms {
class Application;
class Entry;
class Screen;
class TestDriver;
class VisualElement;
} // namespace Platform::Forms

// The headless runner: the app started as on the device, driven by a scenario of user steps, with the visible
// page's text dump printed after each step. One step a line; blank lines and lines starting with '#' are
// skipped. A target is a bare word or a "quoted text": the element of that name on the visible page, else the
// one whose text (a label's or button's text, an entry's text or placeholder, an image's file) it is.
//
//     tap <target>            a tap aimed at the middle of the element; whatever lies on top there takes it
//     click <target>          the button is pressed, released and clicked
//     type <target> <text>    types the rest of the line into the entry, or into the one entry of a view (a form
//                             field is named by its view; its entry's name is the same in every field); echoed
//                             masked for a password entry
//     clear <target>          empties the entry (or the one entry of a view) as the user would
//     answer <button>         answers the dialog on screen with the button of that text (an alert's, a
//                             confirmation's, or an action sheet's choice)
//     back                    the hardware back action
//     wait                    runs until nothing is queued on the UI thread
//     wait-for <target>       runs until the element shows on the visible page (at most WaitForTimeout)
//     expect <target>         fails unless the element shows on the visible page
//     expect-dialog <title>   fails unless a dialog of that title is on screen
//     wait-for-dialog <title> runs until a dialog of that title is on screen (at most WaitForTimeout)
//     camera <setting>        fits the device with a camera ("available"), none ("unavailable"), or one
//                             that cannot take photos ("no-photos")
struct ScenarioStep {
    int Line = 0;
    std::string Source; // the line as written
    std::string Verb;
    std::string Target;
    std::string Text; // type: the text to type
};

// A scenario that cannot be read: the message names the line.
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<ScenarioStep> ParseScenario(std::string_view text);

class ScenarioRunner {
public:
    static constexpr int WaitForTimeoutMs = 10000;

    ScenarioRunner(Platform::Forms::TestDriver& driver, Platform::Forms::Screen& screen, std::ostream& out);

    // Runs the steps in order, printing each with the screen after it; stops at the first step that fails,
    // printing why. True when every step passed.
    bool Run(const std::vector<ScenarioStep>& steps);

    // One step; throws std::exception when it fails.
    void RunStep(const ScenarioStep& step);

    // Called each time the screen has been printed: at the start (index 0, no step) and after each step
    // (index counting from 1), also after one that failed.
    std::function<void(std::size_t index, const ScenarioStep* step)> ScreenShown;

private:
    std::shared_ptr<Platform::Forms::VisualElement> Find(std::string_view target) const;
    std::shared_ptr<Platform::Forms::VisualElement> TryFind(std::string_view target) const;
    std::shared_ptr<Platform::Forms::Entry> FindEntry(std::string_view target) const;
    void Answer(std::string_view button);
    // The step as written, with the text typed into a password entry masked.
    std::string Echo(const ScenarioStep& step) const;
    void PrintScreen();

    Platform::Forms::TestDriver& driver_;
    Platform::Forms::Screen& screen_;
    std::ostream& out_;
};

// What a caller adds to a scenario run: told once the app runs (its application object) and each time the
// screen has been printed (see ScenarioRunner::ScreenShown).
struct ScenarioWatcher {
    std::function<void(const std::shared_ptr<Platform::Forms::Application>&)> Launched;
    std::function<void(std::size_t index, const ScenarioStep* step)> ScreenShown;
};

// Launches the app through its application delegate on this thread, with dialogs kept for the scenario to
// answer, and runs the scenario file. Returns the process exit code: 0 when every step passed, 1 when a step
// failed, 2 when the scenario cannot be read.
int RunScenarioFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err,
                    const ScenarioWatcher& watcher = {});
