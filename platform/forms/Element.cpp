#include "platform/forms/Element.h"

#include "platform/forms/MemberRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace Platform::Forms {
namespace {

std::shared_ptr<Element> FindBelow(const Element& scope, std::string_view name) {
    for (const auto& child : scope.LogicalChildren()) {
        if (!child)
            continue;
        if (child->Name() == name)
            return child;
        if (child->IsNameScope())
            continue;
        if (auto found = FindBelow(*child, name))
            return found;
    }
    return nullptr;
}

} // namespace

Element::~Element() {
    if (adopted_)
        // The children that only this element owned are gone already, with the members of its derived class:
        // these outlive it.
        for (auto* child : *adopted_) {
            child->KeepParentBindingContext();
            child->parent_ = nullptr;
        }
    if (parent_)
        parent_->DropAdopted(*this);
}

const std::string& Element::Name() const {
    static const std::string none;
    return naming_ ? naming_->name : none;
}

void Element::SetName(std::string name) {
    if (Name() == name)
        return;
    if (!naming_)
        naming_ = std::make_unique<Naming>();
    naming_->name = std::move(name);
    OnPropertyChanged("Name");
}

void Element::SetIsNameScope(bool isNameScope) {
    if (!naming_) {
        if (!isNameScope)
            return;
        naming_ = std::make_unique<Naming>();
    }
    naming_->isNameScope = isNameScope;
}

const Value* Element::ParentBindingContext() const {
    return parent_ ? &parent_->GetValue(BindingContextProperty()) : nullptr;
}

std::shared_ptr<Element> Element::FindByName(std::string_view name) const {
    const Element* scope = this;
    while (!scope->IsNameScope() && scope->Parent())
        scope = scope->Parent();
    if (scope->Name() == name)
        return std::static_pointer_cast<Element>(std::const_pointer_cast<BindableObject>(scope->weak_from_this().lock()));
    return FindBelow(*scope, name);
}

void Element::AdoptChild(Element& child) {
    if (child.parent_ == this)
        return;
    if (child.parent_)
        throw std::logic_error(child.ToString() + " already belongs to " + child.parent_->ToString());
    child.parent_ = this;
    if (!adopted_)
        adopted_ = std::make_unique<std::vector<Element*>>();
    // Grown by half, not doubled, as a collection's items are.
    if (adopted_->size() == adopted_->capacity())
        adopted_->reserve(adopted_->size() + adopted_->size() / 2 + 1);
    adopted_->push_back(&child);
    CountChange();
    child.FollowParentBindingContext();
    child.OnParentSet();
    ChildAdded.Raise(*this, ElementEventArgs(child));
}

// A child is adopted once, so the first match is the only one. Lists are cleared from the front: the search
// ends at once there, where a scan of the whole list for every child would cost the square of its length.
void Element::DropAdopted(Element& child) {
    if (!adopted_)
        return;
    if (auto found = std::find(adopted_->begin(), adopted_->end(), &child); found != adopted_->end())
        adopted_->erase(found);
}

void Element::ReleaseChild(Element& child) {
    if (child.parent_ != this)
        return;
    child.KeepParentBindingContext();
    child.parent_ = nullptr;
    DropAdopted(child);
    CountChange();
    child.OnParentSet();
    ChildRemoved.Raise(*this, ElementEventArgs(child));
}

void Element::OnBindingContextChanged() {
    for (const auto& child : LogicalChildren()) {
        if (child)
            child->ParentBindingContextChanged();
    }
    BindableObject::OnBindingContextChanged();
}

FORMS_DEFINE_EVENT(Element, ChildAdded)
FORMS_DEFINE_EVENT(Element, ChildRemoved)

} // namespace Platform::Forms
