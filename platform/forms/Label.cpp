#include "platform/forms/Label.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

void Label::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_PROPERTY(Label, Text, std::string, std::string())
FORMS_DEFINE_PROPERTY(Label, FontSize, double, 17.0, BindingMode::OneWay, TextElement::FontSizeCallbacks())
FORMS_DEFINE_PROPERTY(Label, VerticalTextAlignment, TextAlignment, TextAlignment::Start)

const BindableProperty* Label::FindProperty(std::string_view name) const {
    static const BindableProperty* const properties[] = {
        &TextProperty(),       &FontSizeProperty(),       &VerticalTextAlignmentProperty(),
        &TextColorProperty(),  &FontFamilyProperty(),     &FontAttributesProperty(),
        &HorizontalTextAlignmentProperty()};
    if (auto* property = BindableProperty::FindByName(properties, name))
        return property;
    return View::FindProperty(name);
}

} // namespace Platform::Forms
