#pragma once

#include "platform/forms/Enums.h"
#include "platform/forms/GridLength.h"
#include "platform/forms/LayoutOptions.h"
#include "platform/forms/Rectangle.h"
#include "platform/forms/Thickness.h"

#include <limits>
#include <span>
#include <vector>

// The arithmetic of the layouts, free of elements: which sizes the tracks of a grid get, where the children
// of a stack go, what absolute-layout bounds stand for, and where a child sits in the space it was given.
// Lengths are in points; an unconstrained length is Infinity.
namespace Platform::Forms {

inline constexpr double Infinity = std::numeric_limits<double>::infinity();

struct Size {
    double Width = 0;
    double Height = 0;

    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// What one child of a grid asks of the tracks it spans along one axis (its margins included).
struct GridTrackClaim {
    int Start = 0;
    int Span = 1;
    double Length = 0;
};

// The sizes of the tracks of one grid axis. Absolute tracks keep their length; an auto track takes the longest
// claim of the children that span it alone, and claims over several tracks without a star track spread what
// they still need evenly over their auto tracks; star tracks share what the others and the spacing leave of
// the available length in proportion to their shares. With an unconstrained length, star tracks size to
// their content instead, keeping their proportions. Claims reaching past the last track are cut off there.
std::vector<double> SizeGridTracks(std::span<const GridLength> definitions, double available, double spacing,
                                   std::span<const GridTrackClaim> claims);

// Where each track starts, the first at start.
std::vector<double> GridTrackOffsets(std::span<const double> sizes, double spacing, double start = 0);

// The length from the start of track `start` to the end of track `start + span - 1`.
double GridSpanLength(std::span<const double> sizes, double spacing, int start, int span);

// One visible child of a stack along the stack's axis (its margins included).
struct StackItem {
    double Length = 0;
    bool Expands = false;
};

struct StackSegment {
    double Offset = 0;
    double Length = 0;

    friend constexpr bool operator==(const StackSegment&, const StackSegment&) = default;
};

// Children one after the other with spacing between them, from 0. When the available length is more than they
// need, the rest is shared evenly by the children whose layout options expand; children that need more than
// there is run past the end.
std::vector<StackSegment> ArrangeStack(std::span<const StackItem> items, double spacing, double available);

// The frame that absolute-layout bounds stand for in a layout of that size: a proportional width or height
// is that share of the layout's, a proportional position places the child that share of the way across the
// room it leaves (0 at the start, 1 flush with the end), and AutoSize (-1) takes the child's desired size.
Rectangle ResolveAbsoluteBounds(const Rectangle& bounds, AbsoluteLayoutFlags flags, Size layoutSize, Size desired);

// The frame of a child given a slot: the slot less the child's margin, where Fill takes the whole length and
// Start, Center and End take the child's desired length (no more than there is) at that side.
Rectangle AlignInSlot(const Rectangle& slot, Size desired, LayoutOptions horizontal, LayoutOptions vertical,
                      const Thickness& margin);

} // namespace Platform::Forms
