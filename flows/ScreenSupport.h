#pragma once

#include "platform/forms/Event.h"
#include "platform/forms/Forward.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "platform/tasks/Task.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the pages and their flows share: the grid and buttons they build alike, the one way to the main page's
// dialogs, the one test of whether a late answer may still act on a page, and subscriptions that keep no page
// alive.
namespace ScreenSupport {

// A page grid: white, the app's zero spacing, the given rows and one column per width.
std::shared_ptr<Platform::Forms::Grid> PageGrid(std::initializer_list<std::string_view> rows,
                                                std::initializer_list<std::string_view> columns);

// A button of a page grid, each part named where it is written:
//     AddButton(*grid, handlers, {.Text = Texts::BackText, .Style = Texts::ButtonStyleGrey, .Handler = "OnBackClicked", .Row = 7});
struct ButtonSpec {
    std::string_view Text{};
    std::string_view Style{};
    std::string_view Handler{}; // the markup handler's name; none leaves the button unconnected
    int Row = 0;
    int Column = 0;
    std::string_view Event = "Clicked";
    std::string_view Name{};    // the markup name, when the page looks the button up
};
std::shared_ptr<Platform::Forms::Button> AddButton(Platform::Forms::Grid& grid,
                                                   const Platform::Forms::MarkupHandlers& handlers,
                                                   const ButtonSpec& wanted);

// `handler` of `page` on `event`, holding the page weakly: a raise after the page has gone does nothing. The
// subscription ends with the returned handle.
template <class TArgs, class P, class R>
[[nodiscard]] Platform::Forms::ScopedSubscription SubscribeWeak(Platform::Forms::Event<TArgs>& event, P& page,
                                                               R (P::*handler)(Platform::Forms::BindableObject&,
                                                                               const TArgs&)) {
    return event.Subscribe([weak = std::weak_ptr<P>(page.template SharedThis<P>()),
                            handler](Platform::Forms::BindableObject& sender, const TArgs& args) {
        if (auto alive = weak.lock())
            ((*alive).*handler)(sender, args);
    });
}

// Whether the page is still on its navigation stack, or on the modal stack: only then may a late answer act on
// it (pop it, open a page from it, ask its user something). A page that the user has left is on neither.
bool IsStillShown(Platform::Forms::Page& page);
// Pops the page only while it is the top of its navigation stack (a pop takes the top page, whichever page
// asks); the task ends when the pop has.
Platform::Task<> PopIfStillShown(Platform::Forms::Page& page, bool animated = true);

// The app's dialogs on its main page (the navigation page), with one policy: the texts are bounded (an error's
// text may carry a whole path or body), and without a main page (the app going) nothing is shown, a
// confirmation counts as declined and a sheet as dismissed.
inline constexpr std::size_t MaxDialogText = 300;
std::string Bounded(std::string_view text);
std::shared_ptr<Platform::Forms::Page> MainPage();
// Not awaited: the caller goes on at once.
void AlertOnMainPage(std::string_view title, std::string_view message, std::string_view button);
Platform::Task<> AlertOnMainPageAsync(std::string_view title, std::string_view message, std::string_view button);
Platform::Task<bool> ConfirmOnMainPageAsync(std::string_view title, std::string_view message,
                                            std::string_view accept, std::string_view cancel);
Platform::Task<std::optional<std::string>> ActionSheetOnMainPageAsync(std::string_view title, std::string_view cancel,
                                                                      std::vector<std::string> buttons);

// The text without the blanks (space, tab, line breaks) at either end.
std::string Trimmed(std::string_view text);

// A text from outside (a scanned code, a record key from the server) as the first piece of a photo's file name:
// path separators, NUL and the other control characters are left out, a run of dots becomes one dot, and the
// piece never starts with a dot, so the name stays a plain, visible name inside its folder.
std::string FileNamePiece(std::string_view text);

} // namespace ScreenSupport
