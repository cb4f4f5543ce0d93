#pragma once

#include "platform/forms/Enums.h"
#include "platform/forms/Layout.h"
#include "platform/forms/Rectangle.h"

namespace Platform::Forms {

// Places each child at the bounds it carries (AbsoluteLayout.LayoutBounds), whose parts the child's
// AbsoluteLayout.LayoutFlags make proportional to the layout's size. Later children lie above earlier ones.
class AbsoluteLayout : public Layout {
public:
    void Accept(ControlVisitor& visitor) override;

    AbsoluteLayout() = default;

    // A width or height of AutoSize lets the child take its own size.
    static constexpr double AutoSize = -1;

    static const BindableProperty& LayoutBoundsProperty();
    static const BindableProperty& LayoutFlagsProperty();
    static Rectangle GetLayoutBounds(const BindableObject& view) { return view.GetValue<Rectangle>(LayoutBoundsProperty()); }
    static void SetLayoutBounds(BindableObject& view, const Rectangle& bounds) { view.SetValue(LayoutBoundsProperty(), bounds); }
    static AbsoluteLayoutFlags GetLayoutFlags(const BindableObject& view) {
        return view.GetValue<AbsoluteLayoutFlags>(LayoutFlagsProperty());
    }
    static void SetLayoutFlags(BindableObject& view, AbsoluteLayoutFlags flags) { view.SetValue(LayoutFlagsProperty(), flags); }

    // Sets the child's bounds and flags, then appends it.
    void Add(std::shared_ptr<View> view, const Rectangle& bounds, AbsoluteLayoutFlags flags = AbsoluteLayoutFlags::None);
};

} // namespace Platform::Forms
