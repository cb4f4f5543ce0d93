/*
 * Sets what a new stack starts with: vertical orientation and a spacing of 6.0, each overridable
 * through its property.
 */
#include "platform/forms/StackLayout.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

void StackLayout::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_PROPERTY(StackLayout, Orientation, StackOrientation, StackOrientation::Vertical)
FORMS_DEFINE_PROPERTY(StackLayout, Spacing, double, 6.0)

} // namespace Platform::Forms
