#include "platform/forms/TestDriver.h"

#include "platform/forms/DependencyService.h"
#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/Init.h"
#include "platform/forms/MessagingCenter.h"

#include <stdexcept>

namespace Platform::Forms {
namespace {

// The byte length of the UTF-8 character that starts with this byte.
std::size_t CharacterLength(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

std::string Describe(const Element& element) {
    auto text = element.ToString();
    if (!element.Name().empty())
        text += " '" + element.Name() + "'";
    return text;
}

void CollectBelow(const std::shared_ptr<Element>& element, const std::function<bool(const Element&)>& condition,
                  std::vector<std::shared_ptr<Element>>& found) {
    if (condition(*element))
        found.push_back(element);
    for (const auto& child : element->LogicalChildren()) {
        if (child)
            CollectBelow(child, condition, found);
    }
}

} // namespace

TestDriver::TestDriver() : loop_(std::make_shared<UiLoop>()), dialogs_(std::make_shared<DialogQueue>()) {
    Init();
    previousMain_ = Dispatcher::Main();
    Dispatcher::SetMain(loop_);
}

TestDriver::~TestDriver() {
    // Handlers still awaiting a dialog end canceled rather than wait for ever; what is still queued on the
    // loop is dropped with it.
    dialogs_->CancelAll();
    application_.reset();
    Dispatcher::SetMain(previousMain_);
    DependencyService::Clear();
    MessagingCenter::Clear();
}

void TestDriver::Start(std::shared_ptr<Application> application) {
    if (!application)
        throw std::invalid_argument("TestDriver::Start: a null application");
    application_ = std::move(application);
    application_->SetDialogPresenter(dialogs_);
    application_->SendStart();
    RunUntilIdle();
}

bool TestDriver::RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    return loop_->RunUntil(condition, timeout);
}

std::shared_ptr<Page> TestDriver::VisiblePage() const {
    return application_ ? application_->VisiblePage() : nullptr;
}

std::vector<std::shared_ptr<Element>> TestDriver::Collect(const std::function<bool(const Element&)>& condition) const {
    std::vector<std::shared_ptr<Element>> found;
    if (auto page = VisiblePage())
        CollectBelow(page, condition, found);
    return found;
}

std::shared_ptr<Element> TestDriver::FindOne(const std::function<bool(const Element&)>& condition,
                                             const std::string& description) const {
    auto found = Collect(condition);
    auto page = VisiblePage();
    auto where = page ? " on " + page->ToString() : std::string(" (no page is shown)");
    if (found.empty())
        throw std::logic_error("no element " + description + where);
    if (found.size() > 1)
        throw std::logic_error(std::to_string(found.size()) + " elements " + description + where);
    return found.front();
}

void TestDriver::CheckReachable(const VisualElement& element, bool forInput) const {
    auto page = VisiblePage();
    const Element* current = &element;
    for (; current; current = current->Parent()) {
        if (auto* visual = dynamic_cast<const VisualElement*>(current)) {
            if (!visual->IsVisible())
                throw std::logic_error(Describe(element) + " is hidden" +
                                       (visual == &element ? "" : " (inside hidden " + Describe(*visual) + ")"));
            if (forInput && !visual->IsEnabled())
                throw std::logic_error(Describe(element) + " is disabled" +
                                       (visual == &element ? "" : " (inside disabled " + Describe(*visual) + ")"));
        }
        if (current == page.get())
            return;
    }
    throw std::logic_error(Describe(element) + " is not on the visible page" +
                           (page ? " (" + page->ToString() + ")" : std::string()));
}

void TestDriver::Click(Button& button) {
    CheckReachable(button, true);
    button.SendPressed();
    button.SendReleased();
    button.SendClicked();
    RunUntilIdle();
}

void TestDriver::Press(Button& button) {
    CheckReachable(button, true);
    button.SendPressed();
    RunUntilIdle();
}

void TestDriver::Release(Button& button) {
    CheckReachable(button, true);
    button.SendReleased();
    RunUntilIdle();
}

void TestDriver::Type(Entry& entry, std::string_view text) {
    CheckReachable(entry, true);
    auto previous = focused_.lock();
    if (previous.get() != &entry) {
        if (previous)
            previous->Unfocus();
        entry.Focus();
        focused_ = std::static_pointer_cast<Entry>(entry.shared_from_this());
    }
    for (std::size_t i = 0; i < text.size();) {
        auto length = std::min(CharacterLength(static_cast<unsigned char>(text[i])), text.size() - i);
        entry.SendTextEdited(entry.Text() + std::string(text.substr(i, length)));
        i += length;
    }
    RunUntilIdle();
}

void TestDriver::Clear(Entry& entry) {
    CheckReachable(entry, true);
    entry.SendTextEdited(std::string());
    RunUntilIdle();
}

void TestDriver::PressReturn(Entry& entry) {
    CheckReachable(entry, true);
    entry.SendCompleted();
    RunUntilIdle();
}

void TestDriver::Choose(Picker& picker, int index) {
    CheckReachable(picker, true);
    picker.SendItemSelected(index);
    RunUntilIdle();
}

void TestDriver::Choose(Picker& picker, std::string_view item) {
    auto index = picker.Items().IndexOf(std::string(item));
    if (index < 0)
        throw std::logic_error(Describe(picker) + " has no item '" + std::string(item) + "'");
    Choose(picker, index);
}

void TestDriver::ChooseDate(DatePicker& picker, DateTime date) {
    CheckReachable(picker, true);
    picker.SendDateSelected(date);
    RunUntilIdle();
}

void TestDriver::Tap(View& view, int taps) {
    CheckReachable(view, true);
    for (Element* current = &view; current; current = current->Parent()) {
        auto* target = dynamic_cast<View*>(current);
        if (!target)
            continue;
        std::vector<std::shared_ptr<TapGestureRecognizer>> matching;
        for (const auto& recognizer : target->GestureRecognizers()) {
            auto tap = std::dynamic_pointer_cast<TapGestureRecognizer>(recognizer);
            if (tap && tap->NumberOfTapsRequired() == taps)
                matching.push_back(tap);
        }
        if (matching.empty())
            continue;
        for (const auto& tap : matching)
            tap->SendTapped(*target);
        break;
    }
    RunUntilIdle();
}

bool TestDriver::PressBack() {
    if (!application_)
        throw std::logic_error("PressBack: no application is running");
    auto modals = application_->ModalStack();
    auto top = modals.empty() ? application_->MainPage() : modals.back();
    bool handled = top && top->SendBackButtonPressed();
    RunUntilIdle();
    return handled;
}

void TestDriver::DismissAlert() {
    dialogs_->Dismiss();
    RunUntilIdle();
}

void TestDriver::Confirm(bool accept) {
    dialogs_->Confirm(accept);
    RunUntilIdle();
}

void TestDriver::ChooseAction(std::string_view text) {
    dialogs_->Choose(text);
    RunUntilIdle();
}

} // namespace Platform::Forms
