/*
 * Defines the padding that layouts share and lists their children as elements.
 */
#include "platform/forms/Layout.h"

#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

FORMS_DEFINE_PROPERTY(Layout, Padding, Thickness, Thickness())

Layout::Layout() : children_(*this, ChildHooks<View>()) {}

// The base view's children come first, then the layout's own in collection order.
std::vector<std::shared_ptr<Element>> Layout::LogicalChildren() const {
    auto children = View::LogicalChildren();
    children.insert(children.end(), children_.begin(), children_.end());
    return children;
}

} // namespace Platform::Forms
