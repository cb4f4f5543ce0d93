#include "app/Theme.h"

#include "app/Texts.h"
#include "platform/forms/Application.h"
#include "platform/forms/BindableProperty.h"
#include "platform/forms/Device.h"
#include "platform/forms/Grid.h"
#include "platform/forms/GridDefinitions.h"
#include "platform/forms/Style.h"

#include <stdexcept>

using namespace Platform::Forms;

namespace Theme {
namespace {

ResourceDictionary& AppResources(std::string_view key) {
    auto* application = Application::Current();
    if (!application)
        throw std::logic_error("the resource '" + std::string(key) + "' is looked up before the application exists");
    return application->Resources();
}

} // namespace

GridLength Length(std::string_view text) { return GridLength::Parse(text); }

void AddRows(Grid& grid, std::initializer_list<std::string_view> heights) {
    for (auto height : heights)
        grid.RowDefinitions().Add(std::make_shared<RowDefinition>(Length(height)));
}

void AddColumns(Grid& grid, std::initializer_list<std::string_view> widths) {
    for (auto width : widths)
        grid.ColumnDefinitions().Add(std::make_shared<ColumnDefinition>(Length(width)));
}

void SetZeroSpacing(Grid& grid) { grid.SetRowSpacing(0); }

double FontSize(std::string_view text, const BindableObject& target) { return Device::ParseFontSize(text, &target); }

TextAlignment Alignment(std::string_view text) { return ParseEnum<TextAlignment>(text); }

TextAlignment Centred() { return Alignment(Texts::CentreAlignment); }

LayoutOptions Options(std::string_view text) { return LayoutOptions::Parse(text); }

Color Colour(std::string_view text) {
    if (auto named = Color::FromName(text))
        return *named;
    return Color::FromHex(text);
}

Value FromText(const BindableProperty& property, std::string_view text) { return property.ConvertFromText(text); }

std::shared_ptr<Style> StyleOf(std::string_view key) {
    return AppResources(key).Get<std::shared_ptr<Style>>(key);
}

std::string FontFamily(std::string_view key) { return AppResources(key).Get<std::string>(key); }

} // namespace Theme
