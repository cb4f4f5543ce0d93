/*
 * Checks the layout arithmetic on numbers small enough to work out by hand: grid tracks, offsets
 * and spans, stacks, absolute bounds and alignment in a slot. Plain values go in and the returned
 * values are compared, so no element or screen is created and the tests share no state. The
 * comparisons are exact, so inputs for a new case should give results that a double holds without
 * rounding.
 */
#include "platform/forms/layout/LayoutMath.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Platform::Forms;

namespace {

using Lengths = std::vector<double>;

GridLength Abs(double units) { return GridLength(units); }
GridLength Star(double shares = 1) { return GridLength(shares, GridUnitType::Star); }
GridLength Auto() { return GridLength::Auto(); }

// A claim reads as first track, number of tracks and length, so {0, 3, 100} asks for 100 across
// tracks 0 to 2. In these cases claims size star tracks only when available is Infinity.
struct GridCase {
    const char* name;
    std::vector<GridLength> definitions;
    double available;
    double spacing;
    std::vector<GridTrackClaim> claims;
    Lengths expected;
};

TEST(LayoutMathTest, GridTrackSizes) {
    const GridCase cases[] = {
        // 420 - 40 - 50 - 3 * 10 = 300 for three shares.
        {"absolute auto and stars", {Abs(40), Auto(), Star(), Star(2)}, 420, 10,
         {{1, 1, 30}, {1, 1, 50}, {2, 2, 10}}, {40, 50, 100, 200}},
        {"auto without claims is empty", {Auto(), Star()}, 100, 0, {}, {0, 100}},
        {"a claim over a star track leaves auto tracks alone", {Auto(), Star()}, 100, 0, {{0, 2, 500}}, {0, 100}},
        {"claims past the end are cut off at the last track", {Auto(), Auto()}, 100, 0, {{5, 1, 30}, {1, 4, 20}},
         {0, 30}},
        // The wide claim needs 100 - (30 + 0 + 20) - 2 * 5 = 40 more, split over the two auto columns.
        {"a wide claim spreads over its auto tracks", {Auto(), Auto(), Abs(20)}, Infinity, 5,
         {{0, 1, 30}, {0, 3, 100}}, {50, 20, 20}},
        {"stars get nothing when the rest is used up", {Abs(40), Auto(), Star()}, 50, 0, {{1, 1, 30}}, {40, 30, 0}},
        // Unconstrained: one share is as long as the longest claim per share needs (100 / 2).
        {"unconstrained stars size to content", {Star(), Star(2), Auto()}, Infinity, 0,
         {{0, 1, 30}, {1, 1, 100}, {2, 1, 25}}, {50, 100, 25}},
        {"no definitions", {}, 100, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SizeGridTracks(c.definitions, c.available, c.spacing, c.claims), c.expected);
    }
}

// Each offset adds the previous size and the spacing: 5, 5 + 40 + 10 = 55, 55 + 50 + 10 = 115. A
// span includes the spacing between its tracks, 50 + 10 + 100 = 160, and one that runs past the
// last track counts only the tracks there are.
TEST(LayoutMathTest, GridOffsetsAndSpans) {
    Lengths sizes{40, 50, 100, 200};
    EXPECT_EQ(GridTrackOffsets(sizes, 10, 5), (Lengths{5, 55, 115, 225}));
    EXPECT_EQ(GridSpanLength(sizes, 10, 1, 2), 160);
    EXPECT_EQ(GridSpanLength(sizes, 10, 3, 5), 200);
}

TEST(LayoutMathTest, StackSharesTheRestAmongExpandingChildren) {
    std::vector<StackItem> items{{20, false}, {30, true}, {10, true}};
    // 100 - (60 + 2 * 5) = 30 left, 15 for each expanding child.
    EXPECT_EQ(ArrangeStack(items, 5, 100), (std::vector<StackSegment>{{0, 20}, {25, 45}, {75, 25}}));
    EXPECT_EQ(ArrangeStack(items, 5, Infinity), (std::vector<StackSegment>{{0, 20}, {25, 30}, {60, 10}}));
    // The children need 70 of the 50 available. Nobody shrinks: they keep their own lengths and
    // run past the end, just as without a limit.
    EXPECT_EQ(ArrangeStack(items, 5, 50), (std::vector<StackSegment>{{0, 20}, {25, 30}, {60, 10}}));
}

struct AbsoluteCase {
    const char* name;
    Rectangle bounds;
    AbsoluteLayoutFlags flags;
    Rectangle expected;
};

// A proportional position is a share of the space left over, not of the whole layout: x = (400 -
// 100) * 0.5 = 150. A size of -1 takes the desired size, which must be known before the position:
// y = 800 - 30 = 770.
TEST(LayoutMathTest, AbsoluteBounds) {
    const Size layout{400, 800};
    const Size desired{10, 30};
    const AbsoluteCase cases[] = {
        {"whole layout", {0, 0, 1, 1}, AbsoluteLayoutFlags::All, {0, 0, 400, 800}},
        {"centred by position", {0.5, 0.5, 100, 50}, AbsoluteLayoutFlags::PositionProportional, {150, 375, 100, 50}},
        {"bottom right, auto height", {1, 1, 0.25, -1},
         AbsoluteLayoutFlags::PositionProportional | AbsoluteLayoutFlags::WidthProportional, {300, 770, 100, 30}},
        {"units", {10, 20, 30, 40}, AbsoluteLayoutFlags::None, {10, 20, 30, 40}},
        {"auto size in units", {10, 20, -1, -1}, AbsoluteLayoutFlags::None, {10, 20, 10, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolveAbsoluteBounds(c.bounds, c.flags, layout, desired), c.expected);
    }
}

TEST(LayoutMathTest, AlignInSlotHonoursMarginAndOptions) {
    const Rectangle slot{10, 10, 100, 50};
    const Thickness margin{5};
    EXPECT_EQ(AlignInSlot(slot, {40, 20}, LayoutOptions::Fill(), LayoutOptions::Fill(), margin),
              (Rectangle{15, 15, 90, 40}));
    // The margin leaves 15,15 90x40. Centring gives x = 15 + (90 - 40) / 2 = 40, the end gives y =
    // 15 + 40 - 20 = 35.
    EXPECT_EQ(AlignInSlot(slot, {40, 20}, LayoutOptions::Center(), LayoutOptions::EndAndExpand(), margin),
              (Rectangle{40, 35, 40, 20}));
    EXPECT_EQ(AlignInSlot(slot, {40, 20}, LayoutOptions::Start(), LayoutOptions::Start(), margin),
              (Rectangle{15, 15, 40, 20}));
    EXPECT_EQ(AlignInSlot(slot, {200, 100}, LayoutOptions::Center(), LayoutOptions::End(), margin),
              (Rectangle{15, 15, 90, 40}));
    // The margins take 10 of 6, and the size stops at 0 instead of going negative.
    EXPECT_EQ(AlignInSlot({0, 0, 6, 6}, {1, 1}, LayoutOptions::Fill(), LayoutOptions::Fill(), margin),
              (Rectangle{5, 5, 0, 0}));
}

} // namespace
