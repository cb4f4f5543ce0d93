#pragma once

#include "platform/forms/Element.h"
#include "platform/forms/markup/Markup.h"
#include "platform/forms/markup/MarkupHandlers.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// The one construction path of every page and view of the app:
//
//     LoginPage::LoginPage() {
//         BuildTree(*this, Handlers(), &LoginPage::BuildElementTree);
//         userNameEntry_ = FindNamedElement<Entry>(*this, Texts::UserNameEntryName);
//     }
//
//     MarkupHandlers LoginPage::Handlers() {            // each handler named once, for both trees
//         MarkupHandlers handlers;
//         handlers.Add("OnLoginClicked", *this, &LoginPage::OnLoginClicked);
//         return handlers;
//     }
//
//     void LoginPage::BuildElementTree(const MarkupHandlers& handlers) {
//         ...
//         stack->Children().Add(Named(userNameEntry, Texts::UserNameEntryName));   // the markup's x:Name
//         handlers.Connect(*loginButton, "Clicked", "OnLoginClicked");   // the markup's Clicked="..."
//     }
//
// BuildTree loads the markup that the resource loader supplies for T at run time, or else calls the class's
// BuildElementTree; either way the element becomes a name scope, so the same FindNamedElement lines find the
// named elements of either tree. A class without handlers passes a BuildElementTree() without parameters.
template <class T>
void BuildTree(T& element, const Platform::Forms::MarkupHandlers& handlers,
               void (T::*buildElementTree)(const Platform::Forms::MarkupHandlers&));
template <class T>
void BuildTree(T& element, void (T::*buildElementTree)());

// The run-time markup path: when the UI framework's resource loader supplies markup for the class T, it is
// loaded onto the element with the class's event handlers, and the answer is true; otherwise nothing happens
// and the answer is false. A markup that cannot be loaded throws MarkupError, leaving the element as it was.
template <class T>
bool LoadMarkupAtRunTime(T& element, const Platform::Forms::MarkupHandlers& handlers = {}) {
    auto markup = Platform::Forms::Markup::MarkupFor<T>();
    if (!markup)
        return false;
    Platform::Forms::Markup::Load(element, *markup, handlers);
    return true;
}

template <class T>
void BuildTree(T& element, const Platform::Forms::MarkupHandlers& handlers,
               void (T::*buildElementTree)(const Platform::Forms::MarkupHandlers&)) {
    if (!LoadMarkupAtRunTime(element, handlers))
        (element.*buildElementTree)(handlers);
    element.SetIsNameScope(true);
}

template <class T>
void BuildTree(T& element, void (T::*buildElementTree)()) {
    if (!LoadMarkupAtRunTime(element))
        (element.*buildElementTree)();
    element.SetIsNameScope(true);
}

// The element with its name (the markup's x:Name), for the code path: grid->Add(Named(label, Texts::X), 0, 1).
template <class T>
std::shared_ptr<T> Named(std::shared_ptr<T> element, std::string_view name) {
    element->SetName(std::string(name));
    return element;
}

// A named element that a class keeps in a field, looked up in its own name scope. A tree that does not name it
// (or names something else by it) fails here, where the class is built, not at its first use.
template <class T>
std::shared_ptr<T> FindNamedElement(const Platform::Forms::Element& scope, std::string_view name) {
    auto element = scope.FindByName<T>(name);
    if (!element)
        throw std::logic_error("the tree of " + scope.ToString() + " names no element '" + std::string(name) + "'");
    return element;
}
