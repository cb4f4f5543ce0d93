#pragma once

#include <functional>

class QWidget;

namespace Platform::Desktop {

namespace Detail {
struct RenderNode;
}

// The widget of each kind of element: creates it inside host, wires the user's input on it back into the
// element, and fills in what the node needs to follow the element (see RenderNode). A container that draws
// nothing gets no widget.
class ElementWidgets {
public:
    // relayout asks for a layout pass, for changes that do not come as property changes (a picker's items).
    static void Create(Detail::RenderNode& node, QWidget* host, std::function<void()> relayout);
};

} // namespace Platform::Desktop
