#pragma once

#include <string>
#include <vector>

namespace Platform::Desktop {

class ScreenWidget;

// A fault in what the screen shows: the page, the element (its named ancestors, its type and name), the text it
// shows, and what is wrong with it.
struct LayoutFault {
    std::string Page;
    std::string Element;
    std::string Text;
    std::string Problem;

    // "Page: Element "Text": Problem", one line.
    std::string Describe() const;
};

// Looks at every element shown on the screen now (after a Sync), as it is drawn, with the fonts it is drawn in:
//   - a label, button, entry or date picker whose text does not fit its frame: it has to break inside a word
//     (or is wider than the frame even so), it wraps to more lines than the frame is high, it lies partly
//     outside what its containers show, or the device's clock, status icons or home indicator lie over it;
//   - an element that lies partly outside the window (inside a scroll view: outside it sideways; what lies
//     below a scroll view's bottom is scrolled to, not cut).
// Hidden elements and empty texts are not looked at.
std::vector<LayoutFault> CheckLayout(ScreenWidget& screen);

} // namespace Platform::Desktop
