#pragma once

#include "platform/forms/Enums.h"
#include "platform/forms/Layout.h"

namespace Platform::Forms {

// Places its children one after the other, top to bottom (or left to right), Spacing apart.
class StackLayout : public Layout {
public:
    void Accept(ControlVisitor& visitor) override;

    StackLayout() = default;

    static const BindableProperty& OrientationProperty();
    static const BindableProperty& SpacingProperty();
    StackOrientation Orientation() const { return GetValue<StackOrientation>(OrientationProperty()); }
    void SetOrientation(StackOrientation value) { SetValue(OrientationProperty(), value); }
    double Spacing() const { return GetValue<double>(SpacingProperty()); }
    void SetSpacing(double value) { SetValue(SpacingProperty(), value); }
};

} // namespace Platform::Forms
