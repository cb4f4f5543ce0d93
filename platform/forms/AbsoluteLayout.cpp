#include "platform/forms/AbsoluteLayout.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

void AbsoluteLayout::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_ATTACHED_PROPERTY(AbsoluteLayout, LayoutBounds, Rectangle,
                               Rectangle(0, 0, AbsoluteLayout::AutoSize, AbsoluteLayout::AutoSize))
FORMS_DEFINE_ATTACHED_PROPERTY(AbsoluteLayout, LayoutFlags, AbsoluteLayoutFlags, AbsoluteLayoutFlags::None)

void AbsoluteLayout::Add(std::shared_ptr<View> view, const Rectangle& bounds, AbsoluteLayoutFlags flags) {
    if (!view)
        throw std::invalid_argument("AbsoluteLayout::Add: a null view cannot be added");
    SetLayoutBounds(*view, bounds);
    SetLayoutFlags(*view, flags);
    Children().Add(std::move(view));
}

} // namespace Platform::Forms
