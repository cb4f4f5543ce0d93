#include "platform/forms/StackLayout.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

void StackLayout::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_PROPERTY(StackLayout, Orientation, StackOrientation, StackOrientation::Vertical)
FORMS_DEFINE_PROPERTY(StackLayout, Spacing, double, 6.0)

const BindableProperty* StackLayout::FindProperty(std::string_view name) const {
    static const BindableProperty* const properties[] = {&OrientationProperty(), &SpacingProperty()};
    if (auto* property = BindableProperty::FindByName(properties, name))
        return property;
    return Layout::FindProperty(name);
}

} // namespace Platform::Forms
