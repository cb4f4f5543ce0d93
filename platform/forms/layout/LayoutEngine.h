#pragma once

#include "platform/forms/Forward.h"
#include "platform/forms/Rectangle.h"
#include "platform/forms/layout/LayoutMath.h"
#include "platform/forms/layout/TextMeasurer.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Platform::Forms {

// Measures elements and gives them their frames (VisualElement::Bounds, in the parent's coordinates): the
// grid, the stacks, the absolute layout, the scroll view, the content view and the content page place their
// children with the children's margins, size requests and layout options; a hidden child takes no room and
// keeps its old frame. Controls size to their text through the text measurer. A navigation page shows its
// current page below the navigation bar, when that page has one, and over its whole frame otherwise.
//
// One engine serves one layout pass: it remembers what it measured, so measure it again after the tree has
// changed by making a new one.
class LayoutEngine {
public:
    // Point sizes of the controls' own chrome around their text.
    static constexpr double ButtonPaddingX = 10;
    static constexpr double ButtonPaddingY = 6;
    static constexpr double FieldPaddingX = 6;
    static constexpr double FieldPaddingY = 7;
    static constexpr double BoxViewSize = 40;
    static constexpr double DefaultFontSize = 17;
    static constexpr double NavigationBarHeight = 44;

    explicit LayoutEngine(std::shared_ptr<const ITextMeasurer> measurer = CurrentTextMeasurer());

    // The size the element asks for within the constraints (Infinity: unconstrained), its margin not included.
    // A size request wins in its direction; a hidden element asks for nothing.
    Size Measure(VisualElement& element, double widthConstraint, double heightConstraint);

    // Sets the element's frame and lays its children out inside it.
    void Arrange(VisualElement& element, const Rectangle& frame);

private:
    Size MeasureContent(VisualElement& element, double widthConstraint, double heightConstraint);
    Size MeasureText(const std::string& text, const Font& font, double widthConstraint) const;
    // A content view's or scroll view's size: its content's (unconstrained in height when it scrolls) and padding.
    Size MeasureHosted(View* content, const Thickness& padding, double widthConstraint, double heightConstraint,
                       bool scrolls);
    // A picker's box: one line of its text in the default font.
    Size MeasureField(const std::string& shown) const;

    // Each container's measure (inner: without padding) and arrange (size: its own frame's size).
    struct GridTracks;
    GridTracks SizeTracks(Grid& grid, double innerWidth, double innerHeight);
    Size MeasureGrid(Grid& grid, double innerWidth, double innerHeight);
    void LayOutGrid(Grid& grid, Size size);
    Size MeasureStack(StackLayout& stack, double innerWidth, double innerHeight);
    void LayOutStack(StackLayout& stack, Size size);
    Size MeasureAbsolute(AbsoluteLayout& layout, double innerWidth, double innerHeight);
    void LayOutAbsolute(AbsoluteLayout& layout, Size size);
    void LayOutNavigation(NavigationPage& navigation, Size size);
    // Places a content view, page content or scroll content in its slot; scroll content may be taller.
    void LayOutContent(View* content, const Rectangle& slot, bool scrolls);

    // What the pass measured, by element and constraints. A pass over a long list measures tens of thousands
    // of times: the sizes lie in blocks, found through an open-addressed table of their positions, rather than
    // in a tree node each, or in one array that would be copied whole as it grows.
    struct Measured {
        const VisualElement* Element = nullptr;
        double Width = 0;
        double Height = 0;
        Size Result;
    };
    const Size* FindMeasured(const VisualElement& element, double width, double height) const;
    void Remember(const VisualElement& element, double width, double height, Size size);
    void PlaceMeasured(std::uint32_t position);

    std::shared_ptr<const ITextMeasurer> measurer_;
    std::deque<Measured> measured_;
    // Position in measured_ plus one, 0 where empty; a power of two in size, at most half full.
    std::vector<std::uint32_t> measuredSlots_;
};

} // namespace Platform::Forms
