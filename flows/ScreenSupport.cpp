#include "flows/ScreenSupport.h"

#include "app/Texts.h"
#include "app/Theme.h"

#include "platform/core/Text.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Page.h"
#include "platform/tasks/FireAndForget.h"

#include <algorithm>
#include <string>

using namespace Platform::Forms;

namespace ScreenSupport {

std::shared_ptr<Grid> PageGrid(std::initializer_list<std::string_view> rows,
                               std::initializer_list<std::string_view> columns) {
    auto grid = std::make_shared<Grid>();
    grid->SetBackgroundColor(Theme::Colour(Texts::NamedWhite));
    Theme::SetZeroSpacing(*grid);
    Theme::AddRows(*grid, rows);
    Theme::AddColumns(*grid, columns);
    return grid;
}

std::shared_ptr<Button> AddButton(Grid& grid, const MarkupHandlers& handlers, const ButtonSpec& wanted) {
    auto button = std::make_shared<Button>();
    if (!wanted.Name.empty())
        button->SetName(std::string(wanted.Name));
    button->SetStyle(Theme::StyleOf(wanted.Style));
    button->SetText(std::string(wanted.Text));
    if (!wanted.Handler.empty())
        handlers.Connect(*button, wanted.Event, wanted.Handler);
    grid.Add(button, wanted.Column, wanted.Row);
    return button;
}

bool IsStillShown(Page& page) {
    const auto shownIn = [&page](const std::vector<std::shared_ptr<Page>>& stack) {
        return std::ranges::any_of(stack, [&page](const auto& each) { return each.get() == &page; });
    };
    return shownIn(page.Navigation().NavigationStack()) || shownIn(page.Navigation().ModalStack());
}

Platform::Task<> PopIfStillShown(Page& page, bool animated) {
    // The page stays alive while its pop runs, whoever else lets go of it.
    const auto keep = page.SharedThis<Page>();
    const auto stack = page.Navigation().NavigationStack();
    if (stack.empty() || stack.back().get() != &page)
        co_return;
    const auto pop = page.Navigation().PopAsync(animated);
    co_await pop;
}

std::string Bounded(std::string_view text) {
    if (text.size() <= MaxDialogText)
        return std::string(text);
    // Cut at a character's first byte, so that what stays is still whole UTF-8.
    std::size_t cut = MaxDialogText;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::shared_ptr<Page> MainPage() {
    auto* application = Application::Current();
    return application ? application->MainPage() : nullptr;
}

void AlertOnMainPage(std::string_view title, std::string_view message, std::string_view button) {
    Platform::Forget(AlertOnMainPageAsync(title, message, button));
}

Platform::Task<> AlertOnMainPageAsync(std::string_view title, std::string_view message, std::string_view button) {
    const auto page = MainPage();
    if (!page)
        return Platform::Task<>::CompletedTask();
    return page->DisplayAlert(Bounded(title), Bounded(message), std::string(button));
}

Platform::Task<bool> ConfirmOnMainPageAsync(std::string_view title, std::string_view message, std::string_view accept,
                                            std::string_view cancel) {
    const auto page = MainPage();
    if (!page)
        return Platform::Task<bool>::FromResult(false);
    return page->DisplayAlert(Bounded(title), Bounded(message), std::string(accept), std::string(cancel));
}

Platform::Task<std::optional<std::string>> ActionSheetOnMainPageAsync(std::string_view title, std::string_view cancel,
                                                                      std::vector<std::string> buttons) {
    const auto page = MainPage();
    if (!page)
        return Platform::Task<std::optional<std::string>>::FromResult(std::nullopt);
    return page->DisplayActionSheet(Bounded(title), std::string(cancel), std::nullopt, std::move(buttons));
}

std::string Trimmed(std::string_view text) {
    return std::string(Platform::Text::Trim(text, Platform::Text::AsciiWhiteSpace));
}

std::string FileNamePiece(std::string_view text) {
    std::string piece;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            continue;
        // A leading dot would hide the file (and "." or ".." name a folder); later runs of dots become one.
        if (c == '.' && (piece.empty() || piece.back() == '.'))
            continue;
        piece.push_back(c);
    }
    return piece;
}

} // namespace ScreenSupport
