#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/Enums.h"
#include "platform/forms/Forward.h"
#include "platform/forms/GridLength.h"
#include "platform/forms/LayoutOptions.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

// What the views' element trees share: the app-wide styles by key, the layout texts converted as markup
// converts them, the one cell spacing that every grid of the app sets to 0, and the grey separator line.
namespace ViewSupport {

// The style stored under the key in the application's resources. Throws std::out_of_range naming the key
// when there is none, and std::logic_error when no application exists.
std::shared_ptr<Platform::Forms::Style> AppStyle(std::string_view key);

// A row height or column width text ("*", "45", "Auto").
void AddRows(Platform::Forms::Grid& grid, std::initializer_list<std::string_view> heights);
void AddColumns(Platform::Forms::Grid& grid, std::initializer_list<std::string_view> widths);

// Sets the grid's cell spacing on the app's zero-spacing axis (rows) to 0; the other keeps its default.
void SetZeroSpacing(Platform::Forms::Grid& grid);

// The centring alignment text, as the views set it on their centred texts.
Platform::Forms::TextAlignment Centred();
Platform::Forms::LayoutOptions Options(std::string_view text);
// A hex colour text, or a named colour of the framework.
Platform::Forms::Color ColorOf(std::string_view text);
// A binding's format text for a value format ("yyyy-MM-dd" gives "{0:yyyy-MM-dd}").
std::string ValueFormat(std::string_view format);

// A label with the app-wide style of that key and a fixed text.
std::shared_ptr<Platform::Forms::Label> MakeLabel(std::string_view styleKey, std::string_view text = {});

// The thin grey line under a row or card.
std::shared_ptr<Platform::Forms::BoxView> MakeSeparator();

} // namespace ViewSupport
