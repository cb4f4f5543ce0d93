#include "platform/forms/View.h"

#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

FORMS_DEFINE_PROPERTY(View, Margin, Thickness, Thickness())
FORMS_DEFINE_PROPERTY(View, HorizontalOptions, LayoutOptions, LayoutOptions::Fill())
FORMS_DEFINE_PROPERTY(View, VerticalOptions, LayoutOptions, LayoutOptions::Fill())

View::View() : gestureRecognizers_(*this, ChildHooks<GestureRecognizer>()) {}

std::vector<std::shared_ptr<Element>> View::LogicalChildren() const {
    return {gestureRecognizers_.begin(), gestureRecognizers_.end()};
}

} // namespace Platform::Forms
