#pragma once

#include "platform/forms/Enums.h"
#include "platform/forms/Value.h"

#include <optional>
#include <string>
#include <utility>

namespace Platform::Forms {

// What a property of an element is bound to: a dotted path ("Item.Name") read from the element's binding
// context (or from Source when given), through bindable properties, plain members a class defines, and the
// fields of records; the mode; and an optional format text ("{0:N2}", "Total: {0}") for the text shown.
struct Binding {
    Binding() = default;
    Binding(std::string path, BindingMode mode = BindingMode::Default, std::string stringFormat = {}) // NOLINT
        : Path(std::move(path)), Mode(mode), StringFormat(std::move(stringFormat)) {}

    std::string Path;
    BindingMode Mode = BindingMode::Default;
    std::string StringFormat;
    std::optional<Value> Source;
};

// The text of a format text with its placeholder "{0}" or "{0:format}" filled from the value; "{{" and "}}"
// stand for braces. Throws FormatError for a malformed format text.
std::string FormatComposite(std::string_view format, const Value& value);

} // namespace Platform::Forms
