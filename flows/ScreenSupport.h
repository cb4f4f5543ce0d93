#pragma once

#include "platform/forms/Forward.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

// What the pages below the hub share: the application's main page that shows their dialogs, and the page grid
// and row buttons that they build alike.
namespace ScreenSupport {

// The application's main page (the navigation page), which shows the alerts and sheets of the pages.
std::shared_ptr<Platform::Forms::Page> MainPage();

// A page grid: white, the app's zero spacing, the given rows and one column per width.
std::shared_ptr<Platform::Forms::Grid> PageGrid(std::initializer_list<std::string_view> rows,
                                                std::initializer_list<std::string_view> columns);

// A button with the app-wide style of that key.
std::shared_ptr<Platform::Forms::Button> RowButton(std::string_view styleKey, std::string_view text);

// The text without the blanks (space, tab, line breaks) at either end.
std::string Trimmed(std::string_view text);

// A text from outside (a scanned code, a record key from the server) as the first piece of a photo's file name:
// path separators, NUL and the other control characters are left out and a run of dots becomes one dot, so the
// name stays a plain name inside the storage folder.
std::string FileNamePiece(std::string_view text);

} // namespace ScreenSupport
