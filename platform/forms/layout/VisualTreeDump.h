#pragma once

#include "platform/forms/Forward.h"

#include <string>

namespace Platform::Forms {

// The visible part of a laid-out tree as text, one element a line, children indented under their parent:
//
//     ContentPage (0,0 390x844)
//       Grid#PageGrid (0,0 390x844)
//         Label "Welcome" (0,40 390x20.4)
//         Button#SendButton "Send" [disabled] (20,700 350x44)
//
// the type's short name, the element's name, its text (a label's or button's text, an entry's text or
// placeholder, a picker's choice or title, a date picker's date), [disabled] and [input transparent] where they
// apply, and its frame in the coordinates root's frame is given in (the screen's, for a page laid out on it).
// Hidden elements and what they hold are left out, as are row and column definitions and gesture recognizers.
std::string DumpVisualTree(const VisualElement& root);

} // namespace Platform::Forms
