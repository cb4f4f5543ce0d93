#include "platform/forms/ContentPage.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/ContentHost.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

void ContentPage::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_PROPERTY(ContentPage, Content, std::shared_ptr<View>, nullptr, BindingMode::OneWay, ContentHost::Callbacks())

std::vector<std::shared_ptr<Element>> ContentPage::LogicalChildren() const {
    auto children = Page::LogicalChildren();
    if (auto content = Content())
        children.push_back(std::move(content));
    return children;
}

const BindableProperty* ContentPage::FindProperty(std::string_view name) const {
    if (name == ContentProperty().Name())
        return &ContentProperty();
    return Page::FindProperty(name);
}

} // namespace Platform::Forms
