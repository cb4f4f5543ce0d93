#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/Enums.h"
#include "platform/forms/Forward.h"
#include "platform/forms/GridLength.h"
#include "platform/forms/LayoutOptions.h"
#include "platform/forms/Value.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

// The layout texts of the app's pages and views (row heights, column widths, font sizes, alignments, colours,
// layout options) converted as markup converts them, and the app-wide resources by key. A page or view built in
// code takes every such value through here, so that both of its trees read the same texts the same way.
namespace Theme {

// A row height or column width text ("*", "45", "Auto").
Platform::Forms::GridLength Length(std::string_view text);
void AddRows(Platform::Forms::Grid& grid, std::initializer_list<std::string_view> heights);
void AddColumns(Platform::Forms::Grid& grid, std::initializer_list<std::string_view> widths);
// Sets the grid's cell spacing on the app's zero-spacing axis (rows) to 0; the other keeps its default.
void SetZeroSpacing(Platform::Forms::Grid& grid);

// A font-size text ("20", "Medium") for the element that shows it.
double FontSize(std::string_view text, const Platform::Forms::BindableObject& target);
// An alignment text; Centred() is the app's centring text.
Platform::Forms::TextAlignment Alignment(std::string_view text);
Platform::Forms::TextAlignment Centred();
Platform::Forms::LayoutOptions Options(std::string_view text);
// A hex colour text, or a named colour of the framework.
Platform::Forms::Color Colour(std::string_view text);
// Any property's value from its markup text, as a style setter takes it.
Platform::Forms::Value FromText(const Platform::Forms::BindableProperty& property, std::string_view text);

// The app-wide resources by key. Throw std::out_of_range naming the key when there is none, and
// std::logic_error when no application exists.
std::shared_ptr<Platform::Forms::Style> StyleOf(std::string_view key);
// The style's entry itself, for an element's Style property: every element of that style then shares the one
// stored value.
Platform::Forms::Value StyleValueOf(std::string_view key);
std::string FontFamily(std::string_view key);

} // namespace Theme
