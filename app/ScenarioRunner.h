#pragma once

#include <chrono>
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

// The headless runner: the app started as on the device, driven by a scenario of user steps. It prints each
// step, the dialog on screen after it, and the visible page's text dump at the start and where a step fails
// (after every step when asked). One step a line; blank lines and lines starting with '#' are
// skipped. A target is a bare word or a "quoted text": the element of that name on the visible page, else the
// one whose text (a label's or button's text, an entry's text or placeholder, an image's file) it is. The steps
// and what they do: ScenarioUsage().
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

// The steps a scenario may take, one line each with its usage and what it does.
std::string ScenarioUsage();

class ScenarioRunner {
public:
    static constexpr int WaitForTimeoutMs = 10000;

    ScenarioRunner(Platform::Forms::TestDriver& driver, Platform::Forms::Screen& screen, std::ostream& out);

    // Runs the steps in order, printing each; stops at the first step that fails, printing why and the
    // screen. True when every step passed.
    bool Run(const std::vector<ScenarioStep>& steps);

    // One step; throws std::exception when it fails.
    void RunStep(const ScenarioStep& step);

    // Called at the start (index 0, no step) and after each step (index counting from 1), also after one that
    // failed.
    std::function<void(std::size_t index, const ScenarioStep* step)> ScreenShown;
    // Prints the visible page after every step, not only at the start and a failure.
    bool PrintEveryScreen = false;
    // How long wait-for and wait-for-dialog wait, however busy the UI thread keeps.
    std::chrono::milliseconds WaitForTimeout{WaitForTimeoutMs};

    // One verb of the scenario language: the table of them is the one description of the steps, from which
    // the parser, the runner and the usage text read.
    struct Verb {
        std::string_view Name;
        std::string_view Usage; // the verb with its arguments
        std::string_view Does;
        bool TakesTarget;
        void (ScenarioRunner::*Run)(const ScenarioStep& step);
    };
    static const Verb Verbs[];

private:
    void Tap(const ScenarioStep& step);
    void Click(const ScenarioStep& step);
    void Type(const ScenarioStep& step);
    void Clear(const ScenarioStep& step);
    void Answer(const ScenarioStep& step);
    void Back(const ScenarioStep& step);
    void Wait(const ScenarioStep& step);
    void WaitFor(const ScenarioStep& step);
    void Expect(const ScenarioStep& step);
    void ExpectDialog(const ScenarioStep& step);
    void WaitForDialog(const ScenarioStep& step);
    void Camera(const ScenarioStep& step);
    // Runs the UI thread until the condition holds or the wait's time is up, however much work keeps coming.
    // A condition on the element tree is asked again only after the tree changed. Returns whether it held.
    bool RunUntil(const std::function<bool()>& condition, bool onTheTree);

    std::shared_ptr<Platform::Forms::VisualElement> Find(std::string_view target) const;
    std::shared_ptr<Platform::Forms::VisualElement> TryFind(std::string_view target) const;
    std::shared_ptr<Platform::Forms::Entry> FindEntry(std::string_view target) const;
    // The step as written, with the text typed into a password entry masked.
    std::string Echo(const ScenarioStep& step) const;
    void PrintScreen();
    void PrintDialog();

    Platform::Forms::TestDriver& driver_;
    Platform::Forms::Screen& screen_;
    std::ostream& out_;
};

// What a caller adds to a scenario run: told once the app runs (its application object), at the start and
// after each step (see ScenarioRunner::ScreenShown).
struct ScenarioWatcher {
    std::function<void(const std::shared_ptr<Platform::Forms::Application>&)> Launched;
    std::function<void(std::size_t index, const ScenarioStep* step)> ScreenShown;
};

// Launches the app through its application delegate on this thread, with dialogs kept for the scenario to
// answer, and runs the scenario file. Returns the process exit code: 0 when every step passed, 1 when a step
// failed, 2 when the scenario cannot be read.
int RunScenarioFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err,
                    const ScenarioWatcher& watcher = {}, bool printEveryScreen = false);
