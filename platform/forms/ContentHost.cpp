/*
 * Builds the callbacks that tie a content property to the element tree: the coerce step vets the
 * new view, and the changed step then releases the old view and adopts the new one.
 */
#include "platform/forms/ContentHost.h"

#include "platform/forms/Element.h"
#include "platform/forms/View.h"

#include <stdexcept>

namespace Platform::Forms {

BindableProperty::Callbacks ContentHost::Callbacks() {
    BindableProperty::Callbacks callbacks;
    // Refuse a content that belongs elsewhere before it is stored.
    callbacks.CoerceValue = [](BindableObject& owner, const Value& value) {
        auto content = value.Get<std::shared_ptr<View>>();
        // A parent equal to the owner passes, so setting the view an element already holds does
        // not throw; null passes too.
        if (content && content->Parent() && content->Parent() != &owner)
            throw std::logic_error(content->ToString() + " already belongs to " + content->Parent()->ToString());
        return value;
    };
    callbacks.PropertyChanged = [](BindableObject& owner, const Value& oldValue, const Value& newValue) {
        auto& element = static_cast<Element&>(owner);
        if (auto old = oldValue.Get<std::shared_ptr<View>>())
            element.ReleaseChild(*old);
        if (auto content = newValue.Get<std::shared_ptr<View>>())
            element.AdoptChild(*content);
    };
    return callbacks;
}

} // namespace Platform::Forms
