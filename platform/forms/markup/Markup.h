#pragma once

#include "platform/forms/Forward.h"
#include "platform/forms/Value.h"
#include "platform/forms/markup/MarkupHandlers.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Platform::Forms {

// Markup loading at run time. Every page and view builds its element tree in code, unless the resource loader
// supplies markup for its type; then it loads that markup onto itself and looks its named elements up:
//
//     if (auto markup = Markup::MarkupFor<HomePage>())
//         LoadMarkupAtRunTime(*markup);   // Markup::Load(*this, *markup, handlers); TopRow = FindByName<...>
//     else
//         BuildElementTree();
class Markup {
public:
    // Asked with a page or view type's full name ("Screens::HomePage"); supplies markup text for it or nothing.
    using ResourceLoader = std::function<std::optional<std::string>(std::string_view typeName)>;

    // Installs the loader (an empty one removes it). Normally there is none, and every class builds its tree in
    // code; tests install one to supply markup.
    static void SetResourceLoader(ResourceLoader loader);

    // The markup the loader supplies for the type, or nothing (always nothing without a loader).
    static std::optional<std::string> MarkupFor(std::string_view typeName);
    template <class T>
    static std::optional<std::string> MarkupFor() {
        return MarkupFor(TypeName(typeid(T)));
    }

    // Builds the tree that the markup describes onto root, whose type the markup's root element names (root
    // itself or a base of it; x:Class, when given, names root's own class). Elements are created through the
    // type registry, properties set by name from converted text, bindings, static resources (the markup's own,
    // then the current application's) and per-platform values; events get the handlers of that name. Root
    // becomes a name scope for the names the markup gives.
    //
    // Throws MarkupError, naming the line and the element path, for malformed markup, an unknown type, property,
    // event, handler or resource, or a value that does not convert; root is then left as it was.
    static void Load(BindableObject& root, std::string_view text, const MarkupHandlers& handlers = {});
};

} // namespace Platform::Forms
