#pragma once

#include "platform/forms/BindableObject.h"

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform::Forms {

struct ElementEventArgs : EventArgs {
    explicit ElementEventArgs(Element& child) : Child(child) {}
    Element& Child;
};

// A node of the element tree: it has a parent (which owns it), a name that markup and tests find it by,
// and logical children, to which it passes its binding context.
class Element : public BindableObject {
public:
    ~Element() override;

    // The element that owns this one, or null. Not owning: a parent outlives its children's link to it.
    Element* Parent() const { return parent_; }

    // The name the element is known by in its tree (markup's x:Name).
    const std::string& Name() const;
    void SetName(std::string name);

    // A name scope ends the search of FindByName: names inside a page or a view loaded from markup belong to
    // it, not to the tree it is part of. Pages are name scopes.
    bool IsNameScope() const { return naming_ && naming_->isNameScope; }
    void SetIsNameScope(bool isNameScope);

    // The children this element owns, in order: a layout's children, a content view's content, a grid's row
    // and column definitions, a navigation page's pages.
    virtual std::vector<std::shared_ptr<Element>> LogicalChildren() const { return {}; }

    // The element of that name in this element's name scope (the nearest name scope above it, itself
    // included, or the top of its tree), searched depth first; null when there is none.
    std::shared_ptr<Element> FindByName(std::string_view name) const;
    // As FindByName, cast to T; ValueTypeError when the element of that name is not a T.
    template <class T>
    std::shared_ptr<T> FindByName(std::string_view name) const {
        auto element = FindByName(name);
        if (!element)
            return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(element);
        if (!typed)
            throw ValueTypeError("element '" + std::string(name) + "' is a " + element->ToString() + ", not a " +
                                 TypeName(typeid(T)));
        return typed;
    }

    // This element as a shared_ptr to its class T (or a base of it), for code that must keep it alive: a
    // posted action, a worker's continuation. Throws std::bad_weak_ptr while no shared_ptr owns the element
    // (in its constructor).
    template <class T>
    std::shared_ptr<T> SharedThis() {
        static_assert(std::is_base_of_v<Element, T>, "SharedThis<T> gives an element type");
        assert(dynamic_cast<T*>(this) && "SharedThis<T>: the element is not a T");
        return std::static_pointer_cast<T>(shared_from_this());
    }
    template <class T>
    std::shared_ptr<const T> SharedThis() const {
        static_assert(std::is_base_of_v<Element, T>, "SharedThis<T> gives an element type");
        assert(dynamic_cast<const T*>(this) && "SharedThis<T>: the element is not a T");
        return std::static_pointer_cast<const T>(shared_from_this());
    }

    // Raised when a logical child is added or removed.
    Event<ElementEventArgs> ChildAdded;
    Event<ElementEventArgs> ChildRemoved;

protected:
    Element() = default;

    // A container calls these when it takes a child in or lets it go: the parent link, the inherited binding
    // context and the child events. Adopting an element that already has a parent throws std::logic_error.
    void AdoptChild(Element& child);
    void ReleaseChild(Element& child);

    virtual void OnParentSet() {}
    void OnBindingContextChanged() override;
    const Value* ParentBindingContext() const override;

private:
    friend class ContentHost;

    void DropAdopted(Element& child);

    Element* parent_ = nullptr;
    // The children adopted and not yet released, so that each side can drop its link when the other goes.
    // Made at the first child: most elements of a tree are leaves.
    std::unique_ptr<std::vector<Element*>> adopted_;
    // Few elements have a name or are a name scope: the others keep one pointer for both. (A flag of its own
    // would round every element of a list row up to a larger size of allocation.)
    struct Naming {
        std::string name;
        bool isNameScope = false;
    };
    std::unique_ptr<Naming> naming_;
};

} // namespace Platform::Forms
