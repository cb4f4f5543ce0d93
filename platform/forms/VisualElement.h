#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/Element.h"
#include "platform/forms/Rectangle.h"
#include "platform/forms/Style.h"

#include <memory>

namespace Platform::Forms {

struct FocusEventArgs : EventArgs {
    FocusEventArgs(Platform::Forms::VisualElement& element, bool isFocused) : VisualElement(element), IsFocused(isFocused) {}
    Platform::Forms::VisualElement& VisualElement;
    bool IsFocused;
};

// An element that takes part in what is shown: visibility, input, background, size requests, style, and
// the frame that layout gives it.
class VisualElement : public Element {
public:
    static const BindableProperty& IsVisibleProperty();
    static const BindableProperty& IsEnabledProperty();
    static const BindableProperty& BackgroundColorProperty();
    static const BindableProperty& HeightRequestProperty();
    static const BindableProperty& WidthRequestProperty();
    static const BindableProperty& InputTransparentProperty();
    static const BindableProperty& StyleProperty();
    static const BindableProperty& IsFocusedProperty();
    static const BindableProperty& BoundsProperty();

    bool IsVisible() const { return GetValue<bool>(IsVisibleProperty()); }
    void SetIsVisible(bool value) { SetValue(IsVisibleProperty(), value); }
    bool IsEnabled() const { return GetValue<bool>(IsEnabledProperty()); }
    void SetIsEnabled(bool value) { SetValue(IsEnabledProperty(), value); }
    Color BackgroundColor() const { return GetValue<Color>(BackgroundColorProperty()); }
    void SetBackgroundColor(Color value) { SetValue(BackgroundColorProperty(), value); }
    // -1: no request, layout decides.
    double HeightRequest() const { return GetValue<double>(HeightRequestProperty()); }
    void SetHeightRequest(double value) { SetValue(HeightRequestProperty(), value); }
    double WidthRequest() const { return GetValue<double>(WidthRequestProperty()); }
    void SetWidthRequest(double value) { SetValue(WidthRequestProperty(), value); }
    // A transparent element lets touches through to what lies beneath it.
    bool InputTransparent() const { return GetValue<bool>(InputTransparentProperty()); }
    void SetInputTransparent(bool value) { SetValue(InputTransparentProperty(), value); }
    // Inside a class derived from VisualElement, Style names this member: write Forms::Style for the type.
    std::shared_ptr<Forms::Style> Style() const { return GetValue<std::shared_ptr<Forms::Style>>(StyleProperty()); }
    void SetStyle(std::shared_ptr<Forms::Style> style) { SetValue(StyleProperty(), std::move(style)); }

    // The frame in its parent's coordinates that layout gave the element; width and height -1 until then.
    Rectangle Bounds() const { return GetValue<Rectangle>(BoundsProperty()); }
    void SetBounds(const Rectangle& bounds) { SetValue(BoundsProperty(), bounds); }

    // Focus: the element that takes typed text. Focus() fails (false) on a disabled or hidden element.
    bool IsFocused() const { return GetValue<bool>(IsFocusedProperty()); }
    bool Focus();
    void Unfocus();
    Event<FocusEventArgs> Focused;
    Event<FocusEventArgs> Unfocused;

    // Calls the visitor's Visit for the element's control type (see ControlVisitor.h).
    virtual void Accept(ControlVisitor& visitor) = 0;

protected:
    // Defined out of line: every element then brings VisualElement.cpp, and the names it registers, along.
    VisualElement();
};

} // namespace Platform::Forms
