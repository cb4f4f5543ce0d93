#include "platform/forms/markup/MarkupParser.h"

#include "platform/core/Text.h"
#include "platform/forms/FormatError.h"
#include "platform/forms/markup/MarkupError.h"

#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Platform::Forms {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string Trimmed(std::string_view text) {
    return std::string(Platform::Text::Trim(text, Platform::Text::LineBlanks));
}

bool IsIdentifier(std::string_view text) {
    if (text.empty() || (text.front() >= '0' && text.front() <= '9'))
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// ---- Markup extensions -------------------------------------------------------------------------------------

struct ExtensionArgument {
    std::optional<std::string> Key;
    std::string Value;
};

// Splits "Item.Name, Mode=OneWay, StringFormat='{0:N2}'" into its arguments. A value may be quoted with ' or "
// (and then holds ',' '=' and braces freely); a backslash takes the next character as it is; unquoted braces
// must pair up, so "StringFormat={0:N2}" stays one value.
std::vector<ExtensionArgument> SplitArguments(std::string_view text, std::string_view whole) {
    std::vector<ExtensionArgument> arguments;
    ExtensionArgument current;
    std::string buffer;
    char quote = 0;
    bool quoted = false;     // the value was quoted
    bool afterQuote = false; // the closing quote was read; only white space may follow
    int depth = 0;
    bool escape = false;
    bool sawAnything = false;

    auto fail = [&](const std::string& why) { return FormatError("'" + std::string(whole) + "': " + why); };
    auto finish = [&] {
        current.Value = quoted ? buffer : Trimmed(buffer);
        if (current.Key && current.Key->empty())
            throw fail("a setting has no name");
        if (!quoted && current.Value.empty())
            throw fail(current.Key ? "setting '" + *current.Key + "' has no value" : "an argument is empty");
        arguments.push_back(std::move(current));
        current = {};
        buffer.clear();
        quoted = afterQuote = false;
    };

    for (char c : text) {
        if (!IsSpace(c))
            sawAnything = true;
        if (escape) {
            buffer += c;
            escape = false;
            continue;
        }
        if (c == '\\') {
            if (afterQuote)
                throw fail("text after a closing quote");
            escape = true;
            continue;
        }
        if (quote) {
            if (c == quote) {
                quote = 0;
                afterQuote = true;
            } else {
                buffer += c;
            }
            continue;
        }
        if (afterQuote && !IsSpace(c) && c != ',')
            throw fail("text after a closing quote");
        if ((c == '\'' || c == '"') && depth == 0 && Trimmed(buffer).empty()) {
            buffer.clear();
            quote = c;
            quoted = true;
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth < 0)
                throw fail("unbalanced '}'");
        } else if (depth == 0 && c == '=' && !current.Key && !quoted) {
            current.Key = Trimmed(buffer);
            buffer.clear();
            continue;
        } else if (depth == 0 && c == ',') {
            finish();
            continue;
        }
        if (!afterQuote)
            buffer += c;
    }
    if (escape || quote)
        throw fail(quote ? "unterminated quote" : "a backslash at the end");
    if (depth != 0)
        throw fail("unbalanced '{'");
    if (sawAnything)
        finish();
    return arguments;
}

BindingMarkup MakeBinding(const std::vector<ExtensionArgument>& arguments, std::string_view whole) {
    BindingMarkup binding;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        std::string key = argument.Key.value_or(i == 0 ? "Path" : "");
        if (key.empty())
            throw FormatError("'" + std::string(whole) + "': only the first Binding argument may omit its name");
        if (!seen.insert(key).second)
            throw FormatError("'" + std::string(whole) + "': Binding setting '" + key + "' is given twice");
        if (key == "Path")
            binding.Path = argument.Value;
        else if (key == "Mode")
            binding.Mode = argument.Value;
        else if (key == "StringFormat")
            binding.StringFormat = argument.Value;
        else
            throw FormatError("'" + std::string(whole) + "': Binding has no setting '" + key + "'");
    }
    return binding;
}

StaticResourceMarkup MakeStaticResource(const std::vector<ExtensionArgument>& arguments, std::string_view whole) {
    if (arguments.size() != 1 || (arguments[0].Key && *arguments[0].Key != "Key") || arguments[0].Value.empty())
        throw FormatError("'" + std::string(whole) + "': StaticResource takes one resource key");
    return {arguments[0].Value};
}

OnPlatformMarkup MakeOnPlatform(const std::vector<ExtensionArgument>& arguments, std::string_view whole) {
    OnPlatformMarkup onPlatform;
    std::set<std::string> seen;
    for (const auto& argument : arguments) {
        if (!argument.Key)
            throw FormatError("'" + std::string(whole) + "': OnPlatform values are named (iOS=..., Default=...)");
        if (!seen.insert(*argument.Key).second)
            throw FormatError("'" + std::string(whole) + "': OnPlatform value '" + *argument.Key + "' is given twice");
        if (*argument.Key == "Default")
            onPlatform.Default = argument.Value;
        else if (*argument.Key == "iOS" || *argument.Key == "Android")
            onPlatform.Values.emplace_back(*argument.Key, argument.Value);
        else
            throw FormatError("'" + std::string(whole) + "': OnPlatform has no platform '" + *argument.Key + "'");
    }
    if (arguments.empty())
        throw FormatError("'" + std::string(whole) + "': OnPlatform needs a value");
    return onPlatform;
}

// ---- XML ---------------------------------------------------------------------------------------------------

struct QualifiedName {
    std::string Prefix;
    std::string Local;
};

QualifiedName Split(std::string_view name) {
    auto colon = name.find(':');
    if (colon == std::string_view::npos)
        return {"", std::string(name)};
    return {std::string(name.substr(0, colon)), std::string(name.substr(colon + 1))};
}

// "Grid.Row" -> {"Grid", "Row"}; "Text" -> {"", "Text"}; nothing for more dots or an empty part.
std::optional<std::pair<std::string, std::string>> SplitMember(const std::string& local) {
    auto dot = local.find('.');
    if (dot == std::string::npos)
        return std::pair<std::string, std::string>{"", local};
    auto owner = local.substr(0, dot);
    auto member = local.substr(dot + 1);
    if (owner.empty() || member.empty() || member.find('.') != std::string::npos)
        return std::nullopt;
    return std::pair{owner, member};
}

class Reader {
public:
    explicit Reader(std::string_view text) : buffer_(text) {
        for (std::size_t i = 0; i < buffer_.size(); ++i)
            if (buffer_[i] == '\n')
                newlines_.push_back(i);
    }

    MarkupElement Read() {
        auto result = document_.load_buffer_inplace(buffer_.data(), buffer_.size(), pugi::parse_default,
                                                    pugi::encoding_utf8);
        if (result.status == pugi::status_no_document_element)
            throw MarkupError(LineAt(static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0))), "",
                              "the markup has no root element");
        if (!result)
            throw MarkupError(LineAt(static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0))), "",
                              std::string("the markup is not well-formed XML: ") + result.description());

        pugi::xml_node root;
        for (auto node : document_.children()) {
            if (node.type() != pugi::node_element)
                continue;
            if (root)
                throw MarkupError(LineOf(node), "", "the markup has more than one root element");
            root = node;
        }
        if (!root)
            throw MarkupError(1, "", "the markup has no root element");

        if (Split(root.name()).Local.find('.') != std::string::npos)
            throw MarkupError(LineOf(root), root.name(), "the root element cannot be a property element");
        return ReadElement(root, Scope{}, "", std::nullopt);
    }

private:
    using Scope = std::map<std::string, std::string>; // prefix -> namespace; "" is the default namespace

    int LineAt(std::size_t offset) const {
        return static_cast<int>(std::lower_bound(newlines_.begin(), newlines_.end(), offset) - newlines_.begin()) + 1;
    }
    int LineOfText(const char* text, std::ptrdiff_t fallback) const {
        if (text >= buffer_.data() && text < buffer_.data() + buffer_.size())
            return LineAt(static_cast<std::size_t>(text - buffer_.data()));
        return LineAt(static_cast<std::size_t>(std::max<std::ptrdiff_t>(fallback, 0)));
    }
    int LineOf(pugi::xml_node node) const { return LineOfText(node.name(), node.offset_debug()); }
    int LineOf(pugi::xml_attribute attribute, pugi::xml_node owner) const {
        return LineOfText(attribute.name(), owner.offset_debug());
    }

    // Adds the element's namespace declarations to scope and resolves its name.
    std::pair<QualifiedName, std::string> PushNamespaces(pugi::xml_node node, Scope& scope, const std::string& path) {
        for (auto attribute : node.attributes()) {
            std::string_view name = attribute.name();
            if (name == "xmlns")
                scope[""] = attribute.value();
            else if (name.starts_with("xmlns:"))
                scope[std::string(name.substr(6))] = attribute.value();
        }
        auto qualified = Split(node.name());
        auto found = scope.find(qualified.Prefix);
        if (found == scope.end()) {
            if (!qualified.Prefix.empty())
                throw MarkupError(LineOf(node), path.empty() ? node.name() : path,
                                  "undeclared namespace prefix '" + qualified.Prefix + "'");
            return {qualified, std::string(MarkupParser::FormsNamespace)};
        }
        return {qualified, found->second};
    }

    // Reading, building and freeing the tree each recurse once per level, so the depth is bounded before the
    // stack is; real markup stays far below the bound.
    class Nesting {
    public:
        Nesting(Reader& reader, pugi::xml_node node, const std::string& parentPath) : reader_(reader) {
            if (++reader_.depth_ > MarkupParser::MaxDepth)
                throw MarkupError(reader_.LineOf(node), parentPath + "/" + node.name(),
                                  "elements nest deeper than " + std::to_string(MarkupParser::MaxDepth) + " levels");
        }
        ~Nesting() { --reader_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Reader& reader_;
    };

    MarkupElement ReadElement(pugi::xml_node node, Scope scope, const std::string& parentPath,
                              std::optional<int> index) {
        const Nesting nesting(*this, node, parentPath);
        auto [qualified, uri] = PushNamespaces(node, scope, parentPath);
        MarkupElement element;
        element.TypeName = qualified.Local;
        element.IsLanguageType = uri == MarkupParser::LanguageNamespace;
        element.Line = LineOf(node);

        // x:Name first: it is part of the element's path.
        std::string provisionalPath = (parentPath.empty() ? "" : parentPath + "/") + node.name();
        ReadAttributes(node, scope, element, provisionalPath);
        std::string segment = node.name();
        if (element.Name)
            segment += "#" + *element.Name;
        else if (index)
            segment += "[" + std::to_string(*index) + "]";
        element.Path = (parentPath.empty() ? "" : parentPath + "/") + segment;

        ReadContent(node, scope, element.Path, element.PropertyElements, element.Children, element.Text, true);
        return element;
    }

    void ReadAttributes(pugi::xml_node node, const Scope& scope, MarkupElement& element, const std::string& path) {
        std::set<std::string> seen;
        for (auto attribute : node.attributes()) {
            std::string_view raw = attribute.name();
            int line = LineOf(attribute, node);
            if (!seen.insert(std::string(raw)).second)
                throw MarkupError(line, path, "attribute '" + std::string(raw) + "' is given twice");
            if (raw == "xmlns" || raw.starts_with("xmlns:"))
                continue;
            auto qualified = Split(raw);
            std::string uri;
            if (!qualified.Prefix.empty()) {
                auto found = scope.find(qualified.Prefix);
                if (found == scope.end())
                    throw MarkupError(line, path, "undeclared namespace prefix '" + qualified.Prefix + "'");
                uri = found->second;
            }
            if (uri == MarkupParser::LanguageNamespace) {
                ReadLanguageAttribute(qualified.Local, attribute.value(), element, line, path);
                continue;
            }
            auto member = SplitMember(qualified.Local);
            if (!member || (!qualified.Prefix.empty() && member->first.empty()))
                throw MarkupError(line, path, "attribute '" + std::string(raw) + "' names no property");
            MarkupAttribute parsed;
            parsed.Owner = member->first;
            parsed.Name = member->second;
            parsed.Line = line;
            try {
                parsed.Value = ParseMarkupValue(attribute.value());
            } catch (const FormatError& error) {
                throw MarkupError(line, path, error.what());
            }
            element.Attributes.push_back(std::move(parsed));
        }
    }

    static void ReadLanguageAttribute(const std::string& name, std::string value, MarkupElement& element, int line,
                                      const std::string& path) {
        if (name == "Name") {
            if (!IsIdentifier(value))
                throw MarkupError(line, path, "x:Name '" + value + "' is not a name");
            element.Name = std::move(value);
        } else if (name == "Key") {
            if (value.empty())
                throw MarkupError(line, path, "x:Key is empty");
            element.Key = std::move(value);
        } else if (name == "Class") {
            element.Class = std::move(value);
        } else if (name == "TypeArguments") {
            element.TypeArguments = std::move(value);
        } else {
            throw MarkupError(line, path, "unknown markup attribute x:" + name);
        }
    }

    // The children of an element or a property element: property elements (only under an element), content
    // elements, and text.
    void ReadContent(pugi::xml_node node, const Scope& scope, const std::string& path,
                     std::vector<MarkupPropertyElement>& propertyElements, std::vector<MarkupElement>& children,
                     std::optional<std::string>& text, bool allowPropertyElements) {
        int contentCount = 0;
        for (auto child : node.children())
            if (child.type() == pugi::node_element && Split(child.name()).Local.find('.') == std::string::npos)
                ++contentCount;

        std::string collectedText;
        int textLine = 0;
        int index = 0;
        for (auto child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                collectedText += child.value();
                if (!textLine)
                    textLine = LineOfText(child.value(), child.offset_debug());
                continue;
            }
            if (child.type() != pugi::node_element)
                continue;
            auto local = Split(child.name()).Local;
            if (local.find('.') == std::string::npos) {
                ++index;
                auto position = contentCount > 1 ? std::optional(index) : std::nullopt;
                children.push_back(ReadElement(child, scope, path, position));
                continue;
            }
            if (!allowPropertyElements)
                throw MarkupError(LineOf(child), path, "property element <" + std::string(child.name()) +
                                                           "> must stand directly inside an element");
            propertyElements.push_back(ReadPropertyElement(child, scope, path));
        }
        auto trimmed = Trimmed(collectedText);
        if (trimmed.empty())
            return;
        if (!children.empty())
            throw MarkupError(textLine, path, "the content mixes elements and text");
        text = std::move(trimmed);
    }

    MarkupPropertyElement ReadPropertyElement(pugi::xml_node node, Scope scope, const std::string& parentPath) {
        const Nesting nesting(*this, node, parentPath);
        auto [qualified, uri] = PushNamespaces(node, scope, parentPath);
        MarkupPropertyElement property;
        property.Line = LineOf(node);
        property.Path = parentPath + "/" + node.name();
        auto member = SplitMember(qualified.Local);
        if (!member || uri == MarkupParser::LanguageNamespace)
            throw MarkupError(property.Line, property.Path, "<" + std::string(node.name()) + "> names no property");
        property.Owner = member->first;
        property.Name = member->second;
        for (auto attribute : node.attributes()) {
            std::string_view name = attribute.name();
            if (name != "xmlns" && !name.starts_with("xmlns:"))
                throw MarkupError(LineOf(attribute, node), property.Path,
                                  "a property element takes no attributes ('" + std::string(name) + "')");
        }
        std::vector<MarkupPropertyElement> none;
        ReadContent(node, scope, property.Path, none, property.Elements, property.Text, false);
        return property;
    }

    std::string buffer_;
    std::vector<std::size_t> newlines_;
    pugi::xml_document document_;
    int depth_ = 0;
};

} // namespace

MarkupValue ParseMarkupValue(std::string_view text) {
    if (text.starts_with("{}"))
        return std::string(text.substr(2));
    if (!text.starts_with("{"))
        return std::string(text);
    auto trimmed = std::string_view(text);
    while (!trimmed.empty() && IsSpace(trimmed.back()))
        trimmed.remove_suffix(1);
    if (!trimmed.ends_with("}"))
        throw FormatError("'" + std::string(text) + "': a markup extension must end with '}'");
    auto inner = trimmed.substr(1, trimmed.size() - 2);
    while (!inner.empty() && IsSpace(inner.front()))
        inner.remove_prefix(1);
    auto nameEnd = std::find_if(inner.begin(), inner.end(), [](char c) { return IsSpace(c) || c == ','; });
    std::string name(inner.begin(), nameEnd);
    auto arguments = SplitArguments(inner.substr(name.size()), text);
    if (name == "Binding")
        return MakeBinding(arguments, text);
    if (name == "StaticResource")
        return MakeStaticResource(arguments, text);
    if (name == "OnPlatform")
        return MakeOnPlatform(arguments, text);
    throw FormatError("'" + std::string(text) + "': unknown markup extension '" + name + "'");
}

MarkupElement MarkupParser::Parse(std::string_view text) { return Reader(text).Read(); }

} // namespace Platform::Forms
