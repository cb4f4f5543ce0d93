#pragma once

#include "platform/forms/Element.h"

namespace Platform::Forms {

// Something that turns touches on a view into an event. A view owns its recognizers; their parent is it.
class GestureRecognizer : public Element {
protected:
    GestureRecognizer() = default;
};

struct TappedEventArgs : EventArgs {
    TappedEventArgs() = default;
};

// Raises Tapped when the view it belongs to is tapped NumberOfTapsRequired times in a row. The sender of
// Tapped is the view, as the platform passes it.
class TapGestureRecognizer : public GestureRecognizer {
public:
    // Defined out of line: every recognizer then brings GestureRecognizer.cpp, and the names it registers, along.
    TapGestureRecognizer();

    static const BindableProperty& NumberOfTapsRequiredProperty();
    int NumberOfTapsRequired() const { return GetValue<int>(NumberOfTapsRequiredProperty()); }
    void SetNumberOfTapsRequired(int value) { SetValue(NumberOfTapsRequiredProperty(), value); }

    Event<TappedEventArgs> Tapped;

    // User input: the view was tapped as this recognizer requires.
    void SendTapped(View& view);
};

} // namespace Platform::Forms
