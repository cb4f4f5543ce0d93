#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// The parsed form of a markup text, before anything is created: what each element, attribute and property
// element says, with the line it stands on. MarkupParser builds it; the loader turns it into elements.
namespace Platform::Forms {

// "{Binding Item.Name, Mode=OneWay, StringFormat='{0:N2}'}". Mode stays text here; the loader converts it.
struct BindingMarkup {
    std::string Path;
    std::optional<std::string> Mode;
    std::optional<std::string> StringFormat;

    friend bool operator==(const BindingMarkup&, const BindingMarkup&) = default;
};

// "{StaticResource LabelStyleStrong}".
struct StaticResourceMarkup {
    std::string Key;

    friend bool operator==(const StaticResourceMarkup&, const StaticResourceMarkup&) = default;
};

// "{OnPlatform iOS=40, Android=45, Default=44}": the text for each named platform, converted once the
// platform is known.
struct OnPlatformMarkup {
    std::vector<std::pair<std::string, std::string>> Values;
    std::optional<std::string> Default;

    friend bool operator==(const OnPlatformMarkup&, const OnPlatformMarkup&) = default;
};

// An attribute's value: plain text (to be converted to the property's type) or a markup extension.
using MarkupValue = std::variant<std::string, BindingMarkup, StaticResourceMarkup, OnPlatformMarkup>;

// Owner.Name="value": Owner is empty for the element's own properties and names the declaring type of an
// attached property ("Grid" in Grid.Row).
struct MarkupAttribute {
    std::string Owner;
    std::string Name;
    MarkupValue Value;
    int Line = 0;
};

struct MarkupElement;

// <Grid.RowDefinitions>...</Grid.RowDefinitions>: a property set from element content. It holds either
// elements or text.
struct MarkupPropertyElement {
    std::string Owner;
    std::string Name;
    std::vector<MarkupElement> Elements;
    std::optional<std::string> Text;
    int Line = 0;
    std::string Path;
};

struct MarkupElement {
    // The local name ("Label"); IsLanguageType for the markup language's own types (x:String, x:Double, ...).
    std::string TypeName;
    bool IsLanguageType = false;
    int Line = 0;
    // Where the element sits, for messages: "ContentPage/Grid/Label#Title",
    // "ContentPage/Grid/Grid.RowDefinitions/RowDefinition[2]".
    std::string Path;

    std::optional<std::string> Name;          // x:Name
    std::optional<std::string> Key;           // x:Key
    std::optional<std::string> Class;         // x:Class
    std::optional<std::string> TypeArguments; // x:TypeArguments

    std::vector<MarkupAttribute> Attributes;
    std::vector<MarkupPropertyElement> PropertyElements;
    // Content: child elements or text, never both.
    std::vector<MarkupElement> Children;
    std::optional<std::string> Text;
};

} // namespace Platform::Forms
