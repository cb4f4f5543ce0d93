#pragma once

#include "platform/forms/markup/MarkupNode.h"

#include <string_view>

namespace Platform::Forms {

// Reads a markup text into MarkupElement nodes. The text is XML: element names are type names (or
// Owner.Property for property elements), attributes are property names or Owner.Property for attached
// properties, and the language's own names (x:Name, x:Key, x:Class, x:TypeArguments, x:String, ...) live in
// LanguageNamespace, which the text binds to a prefix. Elements in the default namespace or in any other
// declared namespace are type names, resolved by their local name.
class MarkupParser {
public:
    static constexpr std::string_view FormsNamespace = "urn:platform-forms";
    static constexpr std::string_view LanguageNamespace = "urn:platform-forms:markup";
    // Elements and property elements nested deeper than this are a MarkupError.
    static constexpr int MaxDepth = 100;

    // Throws MarkupError (with the line) for text that is not well-formed XML, an undeclared prefix, an unknown
    // language name, a malformed markup extension, a property element with attributes, or content that mixes
    // elements and text.
    static MarkupElement Parse(std::string_view text);
};

// An attribute value: "{}" starts a literal text, "{Name ...}" a markup extension (Binding, StaticResource,
// OnPlatform), anything else is plain text. Throws FormatError for a malformed or unknown extension.
MarkupValue ParseMarkupValue(std::string_view text);

} // namespace Platform::Forms
