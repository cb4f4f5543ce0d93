/*
 * Defines the two track length properties, each one star by default. A constructor stores only a
 * length that differs, so a default track carries no value of its own.
 */
#include "platform/forms/GridDefinitions.h"

#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

FORMS_DEFINE_PROPERTY(RowDefinition, Height, GridLength, GridLength::Star())
FORMS_DEFINE_PROPERTY(ColumnDefinition, Width, GridLength, GridLength::Star())

RowDefinition::RowDefinition(GridLength height) {
    if (height != GridLength::Star())
        SetHeight(height);
}

ColumnDefinition::ColumnDefinition(GridLength width) {
    if (width != GridLength::Star())
        SetWidth(width);
}

} // namespace Platform::Forms
