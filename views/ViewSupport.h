#pragma once

#include "platform/forms/Forward.h"

#include <memory>
#include <string>
#include <string_view>

// What the views' element trees share beyond the theme (app/Theme.h): a binding's value format, the styled
// label, and the grey separator line.
namespace ViewSupport {

// A binding's format text for a value format ("yyyy-MM-dd" gives "{0:yyyy-MM-dd}").
std::string ValueFormat(std::string_view format);

// A label with the app-wide style of that key and a fixed text.
std::shared_ptr<Platform::Forms::Label> MakeLabel(std::string_view styleKey, std::string_view text = {});

// The thin grey line under a row or card.
std::shared_ptr<Platform::Forms::BoxView> MakeSeparator();

} // namespace ViewSupport
