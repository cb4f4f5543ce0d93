#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/View.h"

namespace Platform::Forms {

// A filled rectangle: separators and bars.
class BoxView : public View {
public:
    void Accept(ControlVisitor& visitor) override;

    BoxView() = default;

    static const BindableProperty& ColorProperty();
    Forms::Color Color() const { return GetValue<Forms::Color>(ColorProperty()); }
    void SetColor(Forms::Color value) { SetValue(ColorProperty(), value); }
};

} // namespace Platform::Forms
