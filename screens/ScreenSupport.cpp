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

} // namespace ScreenSupport
