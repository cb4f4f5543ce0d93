#pragma once

#include "platform/forms/Forward.h"

#include <memory>

namespace Platform::Forms {

// Where a touch lands. Points are in the coordinates that root's frame is given in (the screen, for a page laid
// out on it); frames must be laid out first.
//
// A touch reaches the top-most element under the point: later children lie above earlier ones, children above
// their parent. Hidden, disabled and input-transparent elements let it through, and so do their children, as
// does everything outside its parent's frame. A layout or view with nothing on top of it at the point takes the
// touch itself, so a visible overlay keeps touches from the elements beneath it.
std::shared_ptr<VisualElement> HitTest(VisualElement& root, double x, double y);

// A tap at the point: the element hit, or the nearest element above it that reacts to taps, gets it. A button
// is pressed, released and clicked; a view's tap recognizers that need a single tap raise Tapped. Returns the
// element that reacted, or null when the tap reached nothing that reacts (or nothing at all).
std::shared_ptr<VisualElement> Tap(VisualElement& root, double x, double y);

} // namespace Platform::Forms
