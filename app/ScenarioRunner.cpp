#include "app/ScenarioRunner.h"

#include "app/AppDelegate.h"
#include "app/App.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/DialogQueue.h"
#include "platform/forms/TestDriver.h"
#include "platform/forms/layout/Screen.h"
#include "platform/core/Text.h"
#include "platform/ios/UIApplication.h"
#include "platform/media/Camera.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

using namespace Platform::Forms;

namespace {

std::optional<Platform::Media::CameraSetup> CameraSetupNamed(std::string_view setting) {
    if (setting == "available")
        return Platform::Media::CameraSetup{};
    if (setting == "unavailable")
        return Platform::Media::CameraSetup{.CameraAvailable = false, .TakePhotoSupported = true};
    if (setting == "no-photos")
        return Platform::Media::CameraSetup{.CameraAvailable = true, .TakePhotoSupported = false};
    return std::nullopt;
}

// A scenario line's blanks: a line end is never inside a line, and a carriage return is what a file written
// with CR LF leaves at its end.
std::string_view Trim(std::string_view text) { return Platform::Text::Trim(text, " \t\r"); }

ScenarioError ErrorAt(int line, const std::string& message) {
    return ScenarioError("line " + std::to_string(line) + ": " + message);
}

// A bare word or a "quoted text" at the start of rest; rest is left after it.
std::string TakeTarget(std::string_view& rest, int line) {
    rest = Trim(rest);
    if (rest.empty())
        throw ErrorAt(line, "a target is missing");
    if (rest.front() == '"') {
        const auto close = rest.find('"', 1);
        if (close == std::string_view::npos)
            throw ErrorAt(line, "the quoted target has no closing quote");
        std::string target(rest.substr(1, close - 1));
        rest = Trim(rest.substr(close + 1));
        return target;
    }
    const auto end = rest.find_first_of(" \t");
    std::string target(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : Trim(rest.substr(end));
    return target;
}

// The texts an element shows, by which a scenario may name it.
std::vector<std::string> TextsOf(const Element& element) {
    auto* visual = dynamic_cast<const VisualElement*>(&element);
    if (!visual)
        return {};
    using Shown = std::vector<std::string>;
    return VisitControl(*visual, Overloaded{
        [](const Label& label) -> Shown { return {label.Text()}; },
        [](const Button& button) -> Shown { return {button.Text()}; },
        [](const Entry& entry) -> Shown { return {entry.Text(), entry.Placeholder()}; },
        [](const Image& image) -> Shown { return {image.Source().File()}; },
        // A picker is named by its element name; its choices change under the user.
        [](const Picker&) { return Shown{}; },
        [](const DatePicker&) { return Shown{}; },
        [](const BoxView&) { return Shown{}; },
        [](const Grid&) { return Shown{}; },
        [](const StackLayout&) { return Shown{}; },
        [](const AbsoluteLayout&) { return Shown{}; },
        [](const ContentView&) { return Shown{}; },
        [](const ScrollView&) { return Shown{}; },
        [](const ContentPage&) { return Shown{}; },
        [](const NavigationPage&) { return Shown{}; },
    });
}

std::string DescribeDialog(const ShownDialog& dialog) {
    const char* kind = dialog.Kind == DialogKind::Alert          ? "alert"
                       : dialog.Kind == DialogKind::Confirmation ? "confirmation"
                                                                 : "action sheet";
    std::string text = std::string("dialog: ") + kind + " \"" + dialog.Title + "\"";
    if (dialog.Message)
        text += " \"" + *dialog.Message + "\"";
    std::vector<std::string> buttons = dialog.Buttons;
    for (const auto* button : {&dialog.Accept, &dialog.Destruction, &dialog.Cancel})
        if (*button)
            buttons.push_back(**button);
    for (const auto& button : buttons)
        text += " [" + button + "]";
    return text;
}

} // namespace

const ScenarioRunner::Verb ScenarioRunner::Verbs[] = {
    {"tap", "tap <target>", "a tap aimed at the middle of the element; whatever lies on top there takes it", true,
     &ScenarioRunner::Tap},
    {"click", "click <target>", "the button is pressed, released and clicked", true, &ScenarioRunner::Click},
    {"type", "type <target> <text>",
     "types the rest of the line into the entry, or into the one entry of a view (a form field is named by its "
     "view; its entry's name is the same in every field); echoed masked for a password entry",
     true, &ScenarioRunner::Type},
    {"clear", "clear <target>", "empties the entry (or the one entry of a view) as the user would", true,
     &ScenarioRunner::Clear},
    {"answer", "answer <button>",
     "answers the dialog on screen with the button of that text (an alert's, a confirmation's, or an action "
     "sheet's choice)",
     true, &ScenarioRunner::Answer},
    {"back", "back", "the hardware back action", false, &ScenarioRunner::Back},
    {"wait", "wait", "runs until nothing is queued on the UI thread", false, &ScenarioRunner::Wait},
    {"wait-for", "wait-for <target>", "runs until the element shows on the visible page (at most 10 s)", true,
     &ScenarioRunner::WaitFor},
    {"expect", "expect <target>", "fails unless the element shows on the visible page", true,
     &ScenarioRunner::Expect},
    {"expect-dialog", "expect-dialog <title>", "fails unless a dialog of that title is on screen", true,
     &ScenarioRunner::ExpectDialog},
    {"wait-for-dialog", "wait-for-dialog <title>", "runs until a dialog of that title is on screen (at most 10 s)",
     true, &ScenarioRunner::WaitForDialog},
    {"camera", "camera <setting>",
     "fits the device with a camera (\"available\"), none (\"unavailable\"), or one that cannot take photos "
     "(\"no-photos\")",
     true, &ScenarioRunner::Camera},
};

namespace {

const ScenarioRunner::Verb* VerbNamed(std::string_view name) {
    for (const auto& verb : ScenarioRunner::Verbs)
        if (verb.Name == name)
            return &verb;
    return nullptr;
}

} // namespace

std::string ScenarioUsage() {
    std::string text;
    for (const auto& verb : ScenarioRunner::Verbs) {
        std::string usage(verb.Usage);
        usage.resize(std::max<std::size_t>(usage.size() + 1, 26), ' ');
        text += "  " + usage + std::string(verb.Does) + "\n";
    }
    return text;
}

std::vector<ScenarioStep> ParseScenario(std::string_view text) {
    std::vector<ScenarioStep> steps;
    int line = 0;
    std::istringstream lines{std::string(text)};
    for (std::string raw; std::getline(lines, raw);) {
        ++line;
        std::string_view rest = Trim(raw);
        if (rest.empty() || rest.front() == '#')
            continue;
        ScenarioStep step;
        step.Line = line;
        step.Source = std::string(rest);
        const auto end = rest.find_first_of(" \t");
        step.Verb = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        const auto* verb = VerbNamed(step.Verb);
        if (!verb)
            throw ErrorAt(line, "unknown step '" + step.Verb + "'");
        if (verb->TakesTarget)
            step.Target = TakeTarget(rest, line);
        if (step.Verb == "camera" && !CameraSetupNamed(step.Target))
            throw ErrorAt(line, "unknown camera setting '" + step.Target +
                                    "' (available, unavailable or no-photos)");
        if (step.Verb == "type")
            step.Text = std::string(Trim(rest));
        else if (!Trim(rest).empty())
            throw ErrorAt(line, "unexpected text after the step: '" + std::string(Trim(rest)) + "'");
        steps.push_back(std::move(step));
    }
    return steps;
}

ScenarioRunner::ScenarioRunner(TestDriver& driver, Screen& screen, std::ostream& out)
    : driver_(driver), screen_(screen), out_(out) {}

bool ScenarioRunner::Run(const std::vector<ScenarioStep>& steps) {
    out_ << "-- start\n";
    PrintScreen();
    if (ScreenShown)
        ScreenShown(0, nullptr);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        out_ << "-- line " << step.Line << ": " << Echo(step) << "\n";
        bool passed = true;
        try {
            RunStep(step);
        } catch (const std::exception& error) {
            out_ << "FAILED at line " << step.Line << ": " << error.what() << "\n";
            passed = false;
        }
        // The whole page is a long text on a long list: printed where a step failed, and after every step
        // only when asked.
        if (!passed || PrintEveryScreen)
            PrintScreen();
        else
            PrintDialog();
        if (ScreenShown)
            ScreenShown(i + 1, &step);
        if (!passed)
            return false;
    }
    out_ << "-- all " << steps.size() << " steps passed\n";
    out_.flush();
    return true;
}

void ScenarioRunner::RunStep(const ScenarioStep& step) {
    const auto* verb = VerbNamed(step.Verb);
    if (!verb)
        throw std::runtime_error("unknown step '" + step.Verb + "'");
    (this->*verb->Run)(step);
    driver_.RunUntilIdle();
}

void ScenarioRunner::Tap(const ScenarioStep& step) {
    auto element = Find(step.Target);
    if (!screen_.TapOn(*element))
        throw std::runtime_error("the tap on '" + step.Target + "' reached nothing that reacts to taps");
}

void ScenarioRunner::Click(const ScenarioStep& step) {
    auto button = std::dynamic_pointer_cast<Button>(Find(step.Target));
    if (!button)
        throw std::runtime_error("'" + step.Target + "' is no button");
    driver_.Click(*button);
}

void ScenarioRunner::Type(const ScenarioStep& step) { driver_.Type(*FindEntry(step.Target), step.Text); }

void ScenarioRunner::Clear(const ScenarioStep& step) { driver_.Clear(*FindEntry(step.Target)); }

void ScenarioRunner::Back(const ScenarioStep&) { driver_.PressBack(); }

// Every step ends by running until idle.
void ScenarioRunner::Wait(const ScenarioStep&) {}

bool ScenarioRunner::RunUntil(const std::function<bool()>& condition, bool onTheTree) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + WaitForTimeout;
    // The loop asks its predicate after every action it runs: asking for the deadline there ends the wait on
    // time even while actions keep coming, and looking for the element only after a change keeps a busy UI
    // thread from walking the whole page after each of its actions.
    std::optional<std::uint64_t> lookedAt;
    bool held = false;
    auto check = [&] {
        const auto count = BindableObject::ChangeCount();
        if (!onTheTree || lookedAt != count) {
            lookedAt = count;
            held = condition();
        }
        return held || Clock::now() >= deadline;
    };
    (void)driver_.RunUntil(check, WaitForTimeout);
    return held;
}

void ScenarioRunner::WaitFor(const ScenarioStep& step) {
    if (!RunUntil([&] { return TryFind(step.Target) != nullptr; }, true))
        throw std::runtime_error("'" + step.Target + "' did not show within " +
                                 std::to_string(WaitForTimeout.count()) + " ms");
}

void ScenarioRunner::Expect(const ScenarioStep& step) { (void)Find(step.Target); }

void ScenarioRunner::WaitForDialog(const ScenarioStep& step) {
    auto shown = [&] {
        auto dialog = driver_.Dialogs().Pending();
        return dialog && dialog->Title == step.Target;
    };
    if (!RunUntil(shown, false)) {
        auto dialog = driver_.Dialogs().Pending();
        throw std::runtime_error("no dialog \"" + step.Target + "\" showed within " +
                                 std::to_string(WaitForTimeout.count()) + " ms" +
                                 (dialog ? "; the one on screen is \"" + dialog->Title + "\"" : std::string()));
    }
}

void ScenarioRunner::Camera(const ScenarioStep& step) {
    Platform::Media::Camera::SetSetup(*CameraSetupNamed(step.Target));
}

void ScenarioRunner::ExpectDialog(const ScenarioStep& step) {
    auto dialog = driver_.Dialogs().Pending();
    if (!dialog)
        throw std::runtime_error("no dialog is on screen");
    if (dialog->Title != step.Target)
        throw std::runtime_error("the dialog on screen is \"" + dialog->Title + "\"");
}

void ScenarioRunner::Answer(const ScenarioStep& step) {
    const std::string_view button = step.Target;
    auto dialog = driver_.Dialogs().Pending();
    if (!dialog)
        throw std::runtime_error("no dialog is on screen to answer");
    switch (dialog->Kind) {
    case DialogKind::Alert:
        if (dialog->Cancel != button)
            break;
        driver_.DismissAlert();
        return;
    case DialogKind::Confirmation:
        if (dialog->Accept != button && dialog->Cancel != button)
            break;
        driver_.Confirm(dialog->Accept == button);
        return;
    case DialogKind::ActionSheet:
        driver_.ChooseAction(button);
        return;
    }
    throw std::runtime_error("the " + DescribeDialog(*dialog) + " has no button '" + std::string(button) + "'");
}

std::string ScenarioRunner::Echo(const ScenarioStep& step) const {
    if (step.Verb != "type" || step.Text.empty())
        return step.Source;
    std::shared_ptr<Entry> entry;
    try {
        entry = FindEntry(step.Target);
    } catch (const std::exception&) {
        // The step itself reports a target that is missing, ambiguous or no entry.
    }
    if (!entry || !entry->IsPassword())
        return step.Source;
    // The typed text is the rest of the line.
    return step.Source.substr(0, step.Source.size() - step.Text.size()) + std::string(step.Text.size(), '*');
}

std::shared_ptr<VisualElement> ScenarioRunner::TryFind(std::string_view target) const {
    // What the user sees: elements shown on the visible page, by name first, then by their text.
    auto shown = [this](const Element& element) {
        auto* visual = dynamic_cast<const VisualElement*>(&element);
        if (!visual)
            return false;
        try {
            (void)screen_.FrameOf(*visual);
            return true;
        } catch (const std::logic_error&) {
            return false;
        }
    };
    auto named = driver_.FindWhere([&](const Element& e) { return e.Name() == target && shown(e); });
    if (named.empty()) {
        named = driver_.FindWhere([&](const Element& e) {
            const auto texts = TextsOf(e);
            return std::find(texts.begin(), texts.end(), target) != texts.end() && shown(e);
        });
    }
    if (named.empty())
        return nullptr;
    if (named.size() > 1)
        throw std::runtime_error(std::to_string(named.size()) + " elements on the visible page are '" +
                                 std::string(target) + "'");
    return std::static_pointer_cast<VisualElement>(named.front());
}

std::shared_ptr<VisualElement> ScenarioRunner::Find(std::string_view target) const {
    auto element = TryFind(target);
    if (!element)
        throw std::runtime_error("nothing on the visible page is named or shows '" + std::string(target) + "'");
    return element;
}

std::shared_ptr<Entry> ScenarioRunner::FindEntry(std::string_view target) const {
    auto element = Find(target);
    if (auto entry = std::dynamic_pointer_cast<Entry>(element))
        return entry;
    std::vector<std::shared_ptr<Entry>> entries;
    std::vector<std::shared_ptr<Element>> pending = element->LogicalChildren();
    while (!pending.empty()) {
        auto next = std::move(pending.back());
        pending.pop_back();
        if (auto entry = std::dynamic_pointer_cast<Entry>(next))
            entries.push_back(std::move(entry));
        for (auto& child : next->LogicalChildren())
            pending.push_back(std::move(child));
    }
    if (entries.size() != 1)
        throw std::runtime_error("'" + std::string(target) + "' is no entry and holds " +
                                 std::to_string(entries.size()) + " entries");
    return entries.front();
}

void ScenarioRunner::PrintScreen() {
    out_ << screen_.Dump();
    PrintDialog();
}

void ScenarioRunner::PrintDialog() {
    if (auto dialog = driver_.Dialogs().Pending())
        out_ << DescribeDialog(*dialog) << "\n";
    out_.flush();
}

int RunScenarioFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err,
                    const ScenarioWatcher& watcher, bool printEveryScreen) {
    std::ifstream in(file);
    if (!in) {
        err << "fieldapp: cannot read the scenario " << file << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<ScenarioStep> steps;
    try {
        steps = ParseScenario(text.str());
    } catch (const ScenarioError& error) {
        err << "fieldapp: " << file.string() << ": " << error.what() << "\n";
        return 2;
    }

    TestDriver driver;
    AppDelegate::Register();
    auto application = Platform::iOS::UIApplication::Launch({file.string()}, std::nullopt, AppDelegate::ClassName);
    auto delegate = std::dynamic_pointer_cast<AppDelegate>(application->Delegate());
    Screen screen;
    screen.Show(delegate->Application());
    driver.Start(delegate->Application());

    if (watcher.Launched)
        watcher.Launched(delegate->Application());

    ScenarioRunner runner(driver, screen, out);
    runner.ScreenShown = watcher.ScreenShown;
    runner.PrintEveryScreen = printEveryScreen;
    const bool passed = runner.Run(steps);
    application->Terminate();
    return passed ? 0 : 1;
}
