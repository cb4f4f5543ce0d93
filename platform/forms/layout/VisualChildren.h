#pragma once

#include "platform/forms/Forward.h"

#include <memory>
#include <vector>

namespace Platform::Forms {

// The children of an element that are shown, bottom first: what lies later lies above. A navigation page shows
// only its current page; row and column definitions and gesture recognizers are not shown at all.
std::vector<std::shared_ptr<VisualElement>> VisualChildren(const VisualElement& element);

// How far the element's children are scrolled up: a scroll view's offset, 0 for everything else.
double ScrollOffset(const VisualElement& element);

} // namespace Platform::Forms
