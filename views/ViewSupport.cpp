#include "views/ViewSupport.h"

#include "app/Texts.h"
#include "platform/forms/Application.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Grid.h"
#include "platform/forms/GridDefinitions.h"
#include "platform/forms/Label.h"
#include "platform/forms/Style.h"

#include <stdexcept>

namespace ViewSupport {

using namespace Platform::Forms;

std::shared_ptr<Style> AppStyle(std::string_view key) {
    auto* application = Application::Current();
    if (!application)
        throw std::logic_error("the style '" + std::string(key) + "' is looked up before the application exists");
    return application->Resources().Get<std::shared_ptr<Style>>(key);
}

void AddRows(Grid& grid, std::initializer_list<std::string_view> heights) {
    for (auto height : heights)
        grid.RowDefinitions().Add(std::make_shared<RowDefinition>(GridLength::Parse(height)));
}

void AddColumns(Grid& grid, std::initializer_list<std::string_view> widths) {
    for (auto width : widths)
        grid.ColumnDefinitions().Add(std::make_shared<ColumnDefinition>(GridLength::Parse(width)));
}

void SetZeroSpacing(Grid& grid) { grid.SetRowSpacing(0); }

TextAlignment Centred() { return ParseEnum<TextAlignment>(Texts::CentreAlignment); }

LayoutOptions Options(std::string_view text) { return LayoutOptions::Parse(text); }

Color ColorOf(std::string_view text) {
    if (auto named = Color::FromName(text))
        return *named;
    return Color::FromHex(text);
}

std::string ValueFormat(std::string_view format) { return "{0:" + std::string(format) + "}"; }

std::shared_ptr<Label> MakeLabel(std::string_view styleKey, std::string_view text) {
    auto label = std::make_shared<Label>();
    label->SetStyle(AppStyle(styleKey));
    label->SetText(std::string(text));
    return label;
}

std::shared_ptr<BoxView> MakeSeparator() {
    auto separator = std::make_shared<BoxView>();
    separator->SetBackgroundColor(ColorOf(Texts::SeparatorGrey));
    return separator;
}

} // namespace ViewSupport
