/*
 * Holds a single content view and reports it as a logical child. Padding is stored under Layout's
 * property although the class derives from View, so both accessors must name that same property
 * object.
 */
#include "platform/forms/ScrollView.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/ContentHost.h"
#include "platform/forms/Layout.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

void ScrollView::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_PROPERTY(ScrollView, Content, std::shared_ptr<View>, nullptr, BindingMode::OneWay, ContentHost::Callbacks())
FORMS_DEFINE_PROPERTY(ScrollView, ScrollY, double, 0.0)

Thickness ScrollView::Padding() const { return GetValue<Thickness>(Layout::PaddingProperty()); }
void ScrollView::SetPadding(const Thickness& value) { SetValue(Layout::PaddingProperty(), value); }

std::vector<std::shared_ptr<Element>> ScrollView::LogicalChildren() const {
    auto children = View::LogicalChildren();
    // Content returns its own shared_ptr, so moving from it leaves the property's value intact.
    // Without content, just the base class's children are returned.
    if (auto content = Content())
        children.push_back(std::move(content));
    return children;
}

FORMS_SHARE_PROPERTY(ScrollView, Layout, Padding)

} // namespace Platform::Forms
