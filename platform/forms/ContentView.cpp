/*
 * Lets a view hold one other view and pad it, with the content property wired to the shared
 * parentage callbacks.
 */
#include "platform/forms/ContentView.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/ContentHost.h"
#include "platform/forms/Layout.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

void ContentView::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_PROPERTY(ContentView, Content, std::shared_ptr<View>, nullptr, BindingMode::OneWay, ContentHost::Callbacks())

Thickness ContentView::Padding() const { return GetValue<Thickness>(Layout::PaddingProperty()); }
// Stored under the layout's own property, so code that uses Layout::PaddingProperty() on this view
// meets the same value.
void ContentView::SetPadding(const Thickness& value) { SetValue(Layout::PaddingProperty(), value); }

std::vector<std::shared_ptr<Element>> ContentView::LogicalChildren() const {
    auto children = View::LogicalChildren();
    // Without content, only the base class's children are returned.
    if (auto content = Content())
        children.push_back(std::move(content));
    return children;
}

FORMS_SHARE_PROPERTY(ContentView, Layout, Padding)

} // namespace Platform::Forms
