/*
 * Lets a page hold one view, with the content property wired to the shared parentage callbacks.
 */
#include "platform/forms/ContentPage.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/ContentHost.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

void ContentPage::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_PROPERTY(ContentPage, Content, std::shared_ptr<View>, nullptr, BindingMode::OneWay, ContentHost::Callbacks())

std::vector<std::shared_ptr<Element>> ContentPage::LogicalChildren() const {
    auto children = Page::LogicalChildren();
    // The base class's children come first, and a page without content adds no null entry.
    if (auto content = Content())
        children.push_back(std::move(content));
    return children;
}

} // namespace Platform::Forms
