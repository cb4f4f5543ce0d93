#include "screens/ScreenSupport.h"

#include "app/Texts.h"
#include "app/Theme.h"

#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Page.h"

#include <stdexcept>
#include <string>

using namespace Platform::Forms;

namespace ScreenSupport {

std::shared_ptr<Page> MainPage() {
    auto* application = Application::Current();
    if (!application || !application->MainPage())
        throw std::logic_error("the pages show their dialogs on the application's main page, and there is none");
    return application->MainPage();
}

std::shared_ptr<Grid> PageGrid(std::initializer_list<std::string_view> rows,
                               std::initializer_list<std::string_view> columns) {
    auto grid = std::make_shared<Grid>();
    grid->SetBackgroundColor(Theme::Colour(Texts::NamedWhite));
    Theme::SetZeroSpacing(*grid);
    Theme::AddRows(*grid, rows);
    Theme::AddColumns(*grid, columns);
    return grid;
}

std::shared_ptr<Button> RowButton(std::string_view styleKey, std::string_view text) {
    auto button = std::make_shared<Button>();
    button->SetStyle(Theme::StyleOf(styleKey));
    button->SetText(std::string(text));
    return button;
}

std::string Trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

std::string FileNamePiece(std::string_view text) {
    std::string piece;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            continue;
        if (c == '.' && !piece.empty() && piece.back() == '.')
            continue;
        piece.push_back(c);
    }
    return piece;
}

} // namespace ScreenSupport
