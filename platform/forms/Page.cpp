/*
 * Passes appearing and disappearing through a page and its current child page, closes a top modal
 * page on a back press, and turns dialog calls into requests for the application's dialog
 * presenter. hasAppeared_ pairs the two life-cycle events, so a repeated call raises nothing.
 * Dialog answers come back as tasks, which small coroutines reduce to what the caller asked for.
 */
#include "platform/forms/Page.h"

#include "platform/forms/Application.h"
#include "platform/forms/PropertyDefinition.h"

#include <stdexcept>

namespace Platform::Forms {
namespace {

IDialogPresenter& PresenterFor(const Page& page) {
    auto* application = page.FindApplication();
    // A page outside an application's tree falls back to the current application, so it can still
    // show a dialog.
    if (!application)
        application = Application::Current();
    if (!application)
        throw std::logic_error("a dialog needs an application to show it");
    return application->DialogPresenter();
}

std::shared_ptr<Page> SharedPage(Page& page) { return std::static_pointer_cast<Page>(page.shared_from_this()); }

Task<> IgnoreAnswer(Task<bool> answer) { co_await answer; }

// Takes both by value, so the coroutine's frame keeps them while it waits, after the caller's
// locals are gone. With buttons Copy and Share, Index 1 gives Share; an index out of range makes
// at() throw. A cancel or destruction choice without a text gives nullopt, the same as a
// dismissal.
Task<std::optional<std::string>> ButtonText(Task<ActionSheetResult> answer, ActionSheetRequest request) {
    auto result = co_await answer;
    switch (result.Choice) {
    case ActionSheetResult::Kind::Button:
        co_return request.Buttons.at(static_cast<std::size_t>(result.Index));
    case ActionSheetResult::Kind::Cancel:
        co_return request.Cancel;
    case ActionSheetResult::Kind::Destruction:
        co_return request.Destruction;
    case ActionSheetResult::Kind::Dismissed:
        break;
    }
    co_return std::nullopt;
}

} // namespace

FORMS_DEFINE_PROPERTY(Page, Title, std::string, std::string())
FORMS_DEFINE_PROPERTY(Page, SafeAreaInsets, Thickness, Thickness())

Page::Page() : navigation_(*this) { SetIsNameScope(true); }

Task<> Page::DisplayAlert(std::string title, std::string message, std::string cancel) {
    AlertRequest request{SharedPage(*this), std::move(title), std::move(message), std::nullopt, std::move(cancel)};
    return IgnoreAnswer(PresenterFor(*this).ShowAlert(std::move(request)));
}

Task<bool> Page::DisplayAlert(std::string title, std::string message, std::string accept, std::string cancel) {
    AlertRequest request{SharedPage(*this), std::move(title), std::move(message), std::move(accept), std::move(cancel)};
    return PresenterFor(*this).ShowAlert(std::move(request));
}

Task<std::optional<std::string>> Page::DisplayActionSheet(std::string title, std::optional<std::string> cancel,
                                                          std::optional<std::string> destruction,
                                                          std::vector<std::string> buttons) {
    ActionSheetRequest request{SharedPage(*this), std::move(title), std::nullopt, std::move(cancel),
                               std::move(destruction), std::move(buttons)};
    // Passed without a move, because ButtonText needs the request's texts afterwards.
    auto answer = PresenterFor(*this).ShowActionSheet(request);
    return ButtonText(std::move(answer), std::move(request));
}

void Page::SendAppearing() {
    if (hasAppeared_)
        return;
    // Set before the handlers run, so a nested SendAppearing returns at once. The child is asked
    // for last, so a page pushed by a handler is the one that appears.
    hasAppeared_ = true;
    OnAppearing();
    Appearing.Raise(*this);
    if (auto current = CurrentChildPage())
        current->SendAppearing();
}

void Page::SendDisappearing() {
    if (!hasAppeared_)
        return;
    hasAppeared_ = false;
    // The reverse order of SendAppearing: the child disappears before the page that holds it.
    if (auto current = CurrentChildPage())
        current->SendDisappearing();
    OnDisappearing();
    Disappearing.Raise(*this);
}

bool Page::OnBackButtonPressed() {
    auto* application = dynamic_cast<Application*>(Parent());
    if (!application)
        return false;
    auto modals = application->ModalStack();
    // Only the top modal page closes itself: with modal pages M1 and M2, bottom first, a press on
    // M1 returns false and one on M2 pops M2.
    if (modals.empty() || modals.back().get() != this)
        return false;
    (void)Navigation().PopModalAsync();
    return true;
}

Application* Page::FindApplication() const {
    for (auto* element = Parent(); element; element = element->Parent()) {
        if (auto* application = dynamic_cast<Application*>(element))
            return application;
    }
    return nullptr;
}

FORMS_DEFINE_EVENT(Page, Appearing)
FORMS_DEFINE_EVENT(Page, Disappearing)

} // namespace Platform::Forms
