#pragma once

#include "platform/forms/Element.h"
#include "platform/forms/markup/Markup.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// The run-time markup path that every page and view of the app takes before it builds its tree in code:
//
//     MyPage::MyPage() {
//         if (LoadMarkupAtRunTime(*this, Handlers()))
//             someLabel_ = FindNamedElement<Label>(*this, Texts::SomeLabelName);
//         else
//             BuildElementTree();
//     }
//
// When the UI framework's resource loader supplies markup for the class T, it is loaded onto the element with
// the class's event handlers, and the answer is true; otherwise nothing happens and the answer is false.
// A markup that cannot be loaded throws MarkupError, leaving the element as it was.
template <class T>
bool LoadMarkupAtRunTime(T& element, const Platform::Forms::MarkupHandlers& handlers = {}) {
    auto markup = Platform::Forms::Markup::MarkupFor<T>();
    if (!markup)
        return false;
    Platform::Forms::Markup::Load(element, *markup, handlers);
    return true;
}

// A named element that a class keeps in a field, looked up in the scope of its markup. A markup that does not
// name it (or names something else by it) fails here, where the class is built, not at its first use.
template <class T>
std::shared_ptr<T> FindNamedElement(const Platform::Forms::Element& scope, std::string_view name) {
    auto element = scope.FindByName<T>(name);
    if (!element)
        throw std::logic_error("the markup of " + scope.ToString() + " names no element '" + std::string(name) + "'");
    return element;
}
