#include "views/ViewSupport.h"

#include "platform/forms/Application.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Grid.h"
#include "platform/forms/GridDefinitions.h"
#include "platform/forms/Label.h"
#include "platform/forms/Style.h"
#include "views/PendingTexts.h"

#include <stdexcept>

namespace ViewSupport {

using namespace Platform::Forms;

std::shared_ptr<Style> AppStyle(std::string_view key) {
    auto* application = Application::Current();
    if (!application)
        throw std::logic_error("the style '" + std::string(key) + "' is looked up before the application exists");
    return application->Resources().Get<std::shared_ptr<Style>>(key);
}

GridLength Length(std::string_view text) { return GridLength::Parse(text); }

void AddRows(Grid& grid, std::initializer_list<std::string_view> heights) {
    for (auto height : heights)
        grid.RowDefinitions().Add(std::make_shared<RowDefinition>(Length(height)));
}

void AddColumns(Grid& grid, std::initializer_list<std::string_view> widths) {
    for (auto width : widths)
        grid.ColumnDefinitions().Add(std::make_shared<ColumnDefinition>(Length(width)));
}

void SetZeroSpacing(Grid& grid) { grid.SetColumnSpacing(0); }

TextAlignment Centred() { return ParseEnum<TextAlignment>(Texts::CentreAlignment); }

LayoutOptions Options(std::string_view text) { return LayoutOptions::Parse(text); }

Color ColorFromHex(std::string_view hex) { return Color::FromHex(hex); }

std::shared_ptr<Label> MakeLabel(std::string_view styleKey, std::string_view text) {
    auto label = std::make_shared<Label>();
    label->SetStyle(AppStyle(styleKey));
    label->SetText(std::string(text));
    return label;
}

std::shared_ptr<BoxView> MakeSeparator() {
    auto separator = std::make_shared<BoxView>();
    separator->SetBackgroundColor(ColorFromHex(Texts::SeparatorGrey));
    return separator;
}

} // namespace ViewSupport
