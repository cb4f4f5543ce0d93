/*
 * Checks where the layout engine puts elements, how large they measure and which element a touch
 * reaches. A test builds a small tree, LayOut arranges it in a frame, and the Bounds are compared
 * with numbers worked out by hand; text sizes come from the approximate measurer, so they are easy
 * to predict. Bounds are relative to the parent. Hit tests and the tree dump work on arranged
 * elements, so a layout comes first, and again after a change of visibility. The last tests share
 * OverlayPage, where a busy overlay can lie over a button.
 */
#include "platform/forms/AbsoluteLayout.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Button.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScrollView.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/layout/HitTesting.h"
#include "platform/forms/layout/LayoutEngine.h"
#include "platform/forms/layout/VisualTreeDump.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Platform::Forms;

namespace {

// With the approximate measurer a character of a 10-point font is 5 wide and a line 12 high.
std::shared_ptr<Label> SmallLabel(const std::string& text) {
    auto label = std::make_shared<Label>();
    label->SetText(text);
    // Size 10 gives round numbers: "Hello" is 5 * 5 = 25 wide and 12 high.
    label->SetFontSize(10);
    return label;
}

// A height of -1 is no request, so the box measures its natural 40 x 40. Any other value replaces
// the height and leaves the width alone.
std::shared_ptr<BoxView> Box(double height = -1) {
    auto box = std::make_shared<BoxView>();
    box->SetHeightRequest(height);
    return box;
}

void LayOut(VisualElement& root, const Rectangle& frame) {
    // Each call makes a new engine, so no measurement can be carried over inside the engine from
    // an earlier layout.
    LayoutEngine(std::make_shared<ApproximateTextMeasurer>()).Arrange(root, frame);
}

TEST(LayoutEngineTest, GridWithAbsoluteAutoAndStarTracks) {
    auto grid = std::make_shared<Grid>();
    grid->SetPadding(Thickness(10));
    grid->SetRowSpacing(5);
    grid->SetColumnSpacing(0);
    for (auto height : {GridLength(40), GridLength::Auto(), GridLength::Star()})
        grid->RowDefinitions().Add(std::make_shared<RowDefinition>(height));
    for (auto width : {GridLength::Auto(), GridLength::Star(), GridLength(2, GridUnitType::Star)})
        grid->ColumnDefinitions().Add(std::make_shared<ColumnDefinition>(width));

    auto box = Box();                      // 40 x 40: the auto column's width
    auto label = SmallLabel("Hello");      // 25 x 12: the auto row's height
    auto centred = SmallLabel("Hi");       // 10 x 12
    centred->SetHorizontalOptions(LayoutOptions::Center());
    auto footer = Box();
    footer->SetMargin(Thickness(5));
    // The arguments are column, row and then the number of columns spanned.
    grid->Add(box, 0, 0);
    grid->Add(label, 1, 1);
    grid->Add(centred, 2, 0);
    grid->Add(footer, 0, 2, 3);

    LayOut(*grid, {0, 0, 300, 200});

    // Inside the padding 280 x 180. Columns: 40, then (280 - 40) / 3 shares = 80 and 160.
    // Rows: 40, 12, and 180 - 40 - 12 - 2 * 5 = 118; they start at 10, 55 and 72.
    EXPECT_EQ(grid->Bounds(), (Rectangle{0, 0, 300, 200}));
    EXPECT_EQ(box->Bounds(), (Rectangle{10, 10, 40, 40}));
    // Column 1 starts after the padding of 10 and the column of 40. The label fills the 80
    // although its text needs 25.
    EXPECT_EQ(label->Bounds(), (Rectangle{50, 55, 80, 12}));
    // Column 2 starts at 130 and is 160 wide, so (160 - 10) / 2 = 75 puts the centred label at
    // 205. Vertically it still fills the row's 40.
    EXPECT_EQ(centred->Bounds(), (Rectangle{205, 10, 10, 40}));
    // The three columns span 280 from 10, and the last row is 118 high from 72. The margin of 5 on
    // each side leaves 270 x 108 at 15, 77.
    EXPECT_EQ(footer->Bounds(), (Rectangle{15, 77, 270, 108}));
}

TEST(LayoutEngineTest, GridMeasuredUnconstrainedSizesStarsToContent) {
    auto grid = std::make_shared<Grid>();
    grid->SetRowSpacing(0);
    grid->SetColumnSpacing(4);
    grid->ColumnDefinitions().Add(std::make_shared<ColumnDefinition>(GridLength::Star()));
    grid->ColumnDefinitions().Add(std::make_shared<ColumnDefinition>(GridLength(2, GridUnitType::Star)));
    grid->Add(SmallLabel("abcdef"), 0, 0); // 30 wide: one share is 30
    grid->Add(SmallLabel("ab"), 1, 0);     // 10 wide: needs only 5 per share
    // The box's natural width of 40 fits in the 94 it spans, so it does not widen the columns.
    grid->Add(Box(20), 0, 1, 2);

    auto size = LayoutEngine(std::make_shared<ApproximateTextMeasurer>()).Measure(*grid, Infinity, Infinity);
    // The two implicit star rows keep equal shares: both as high as the box needs.
    EXPECT_EQ(size, (Size{30 + 60 + 4, 20 + 20}));
}

TEST(LayoutEngineTest, StackSkipsHiddenChildrenAndExpands) {
    auto stack = std::make_shared<StackLayout>();
    stack->SetSpacing(10);
    stack->SetPadding(Thickness(5));
    auto top = Box(20);
    auto hidden = Box(50);
    hidden->SetIsVisible(false);
    auto label = SmallLabel("aaaa bbbb cccc"); // one line of 12 at this width
    auto filler = Box(30);
    filler->SetVerticalOptions(LayoutOptions::FillAndExpand());
    for (auto view : std::initializer_list<std::shared_ptr<View>>{top, hidden, label, filler})
        stack->Children().Add(view);

    LayOut(*stack, {0, 0, 200, 300});

    // Inside 190 x 290; 20 + 12 + 30 + 2 * 10 = 82, so the expanding box gets 208 more.
    EXPECT_EQ(top->Bounds(), (Rectangle{5, 5, 190, 20}));
    // The hidden box takes neither its height nor a second gap: 5 + 20 + 10 = 35.
    EXPECT_EQ(label->Bounds(), (Rectangle{5, 35, 190, 12}));
    EXPECT_EQ(filler->Bounds(), (Rectangle{5, 57, 190, 238}));
    // It has not been arranged yet, so it still has the bounds of a new element.
    EXPECT_EQ(hidden->Bounds(), (Rectangle{0, 0, -1, -1}));

    // Showing the hidden box gives it its place again.
    hidden->SetIsVisible(true);
    LayOut(*stack, {0, 0, 200, 300});
    EXPECT_EQ(hidden->Bounds(), (Rectangle{5, 35, 190, 50}));
    // The label moves down by the box and its gap: 35 + 50 + 10 = 95.
    EXPECT_EQ(label->Bounds(), (Rectangle{5, 95, 190, 12}));
}

TEST(LayoutEngineTest, LabelsWrapToTheirWidth) {
    auto stack = std::make_shared<StackLayout>();
    auto label = SmallLabel("aaaa bbbb cccc");
    // Start keeps the label at the width of its text, so the longest line, 9 * 5 = 45, shows in
    // the bounds instead of the stack's 50.
    label->SetHorizontalOptions(LayoutOptions::Start());
    stack->Children().Add(label);
    LayOut(*stack, {0, 0, 50, 100});
    // Ten characters fit in 50: "aaaa bbbb" and "cccc".
    EXPECT_EQ(label->Bounds(), (Rectangle{0, 0, 45, 24}));
}

TEST(LayoutEngineTest, HorizontalStackWithRequestsAndEndAndExpand) {
    auto stack = std::make_shared<StackLayout>();
    stack->SetOrientation(StackOrientation::Horizontal);
    auto back = std::make_shared<Button>();
    back->SetText("Back");
    back->SetWidthRequest(120);
    auto torch = std::make_shared<Button>();
    torch->SetText("Torch");
    torch->SetWidthRequest(120);
    torch->SetHorizontalOptions(LayoutOptions::EndAndExpand());
    stack->Children().Add(back);
    stack->Children().Add(torch);

    LayOut(*stack, {0, 0, 300, 50});

    // 120 + 6 + 120 leaves 54 for the expanding button, which keeps its 120 at the end of its slot.
    EXPECT_EQ(back->Bounds(), (Rectangle{0, 0, 120, 50}));
    // The slot runs from 126 to 300, so its end puts the button at 300 - 120 = 180. The gap of 6
    // is the stack's spacing when none is set.
    EXPECT_EQ(torch->Bounds(), (Rectangle{180, 0, 120, 50}));
}

TEST(LayoutEngineTest, AbsoluteLayoutProportionalBoundsAndMargins) {
    auto layout = std::make_shared<AbsoluteLayout>();
    auto cover = Box();
    auto centred = Box();
    centred->SetMargin(Thickness(10));
    auto corner = SmallLabel("Hello");
    // With All the size is a share of the layout too, so 1 x 1 covers it completely.
    layout->Add(cover, {0, 0, 1, 1}, AbsoluteLayoutFlags::All);
    layout->Add(centred, {0.5, 0.5, 100, 50}, AbsoluteLayoutFlags::PositionProportional);
    // The automatic size has to be known before the position, because a proportional position is a
    // share of the space left over: 400 - 25 = 375 and 800 - 12 = 788.
    layout->Add(corner, {1, 1, AbsoluteLayout::AutoSize, AbsoluteLayout::AutoSize},
                AbsoluteLayoutFlags::PositionProportional);

    LayOut(*layout, {0, 0, 400, 800});

    EXPECT_EQ(cover->Bounds(), (Rectangle{0, 0, 400, 800}));
    // (400 - 100) / 2 = 150, (800 - 50) / 2 = 375, less the margin on each side.
    EXPECT_EQ(centred->Bounds(), (Rectangle{160, 385, 80, 30}));
    EXPECT_EQ(corner->Bounds(), (Rectangle{375, 788, 25, 12}));
}

TEST(LayoutEngineTest, ContentViewPaddingAndScrollContent) {
    auto view = std::make_shared<ContentView>();
    view->SetPadding(Thickness(20, 10));
    auto scroll = std::make_shared<ScrollView>();
    view->SetContent(scroll);
    auto stack = std::make_shared<StackLayout>();
    for (int i = 0; i < 3; ++i)
        stack->Children().Add(Box());
    scroll->SetContent(stack);

    LayOut(*view, {0, 0, 140, 120});

    // The padding leaves 140 - 2 * 20 = 100 and 120 - 2 * 10 = 100.
    EXPECT_EQ(scroll->Bounds(), (Rectangle{20, 10, 100, 100}));
    // Three boxes of 40 with 6 between them are taller than the scroll view.
    EXPECT_EQ(stack->Bounds(), (Rectangle{0, 0, 100, 132}));
    // Two boxes with their gaps come first: 2 * (40 + 6) = 92.
    EXPECT_EQ(stack->Children()[2]->Bounds(), (Rectangle{0, 92, 100, 40}));

    // Scrolled down 50, a touch 60 into the scroll view reaches 110 into its content: the third box.
    scroll->SetScrollY(50);
    // The point is in the root's coordinates: 70 less the padding of 10 is the 60. No second
    // layout is needed, because HitTest takes the scroll offset into account itself.
    EXPECT_EQ(HitTest(*view, 30, 70), stack->Children()[2]);
}

// A page's grid with a button, and a busy overlay above it covering everything, as the photo screens have.
struct OverlayPage {
    std::shared_ptr<AbsoluteLayout> root = std::make_shared<AbsoluteLayout>();
    std::shared_ptr<Grid> grid = std::make_shared<Grid>();
    std::shared_ptr<Button> button = std::make_shared<Button>();
    std::shared_ptr<ContentView> overlay = std::make_shared<ContentView>();
    int clicks = 0;

    OverlayPage() {
        button->SetText("Photo");
        button->SetName("PhotoButton");
        // The handler keeps this, so an OverlayPage must stay where it was built: a copy would
        // share the button, but its clicks would be counted in the first object.
        button->Clicked.Subscribe([this](BindableObject&, const EventArgs&) { ++clicks; });
        grid->Add(button, 0, 0);
        auto busy = SmallLabel("Busy");
        busy->SetHorizontalOptions(LayoutOptions::Center());
        busy->SetVerticalOptions(LayoutOptions::Center());
        overlay->SetContent(busy);
        overlay->SetIsVisible(false);
        root->Add(grid, {0, 0, 1, 1}, AbsoluteLayoutFlags::All);
        // Later children lie above earlier ones, so the overlay, added second, covers the grid.
        root->Add(overlay, {0, 0, 1, 1}, AbsoluteLayoutFlags::All);
    }
    // Arranges the tree on each call, so a change of visibility made in between takes effect. The
    // point 100, 100 lies in the button, which fills the page, and away from the small centred
    // text of the overlay.
    std::shared_ptr<VisualElement> TapButton() {
        LayOut(*root, {0, 0, 390, 844});
        return Tap(*root, 100, 100);
    }
};

TEST(LayoutEngineTest, VisibleOverlayTakesTheTapMeantForTheButton) {
    OverlayPage page;
    EXPECT_EQ(page.TapButton(), page.button);
    EXPECT_EQ(page.clicks, 1);

    page.overlay->SetIsVisible(true);
    // The overlay takes the touch but has no tap action, and the tap is not passed on to the
    // button below, so the result is null and the count stays.
    EXPECT_EQ(page.TapButton(), nullptr);
    EXPECT_EQ(HitTest(*page.root, 100, 100), page.overlay);
    // The text is 20 x 12 in the middle of 390 x 844, so 195, 422 is its centre.
    EXPECT_EQ(HitTest(*page.root, 195, 422), page.overlay->Content()); // the centred text
    EXPECT_EQ(page.clicks, 1);

    page.overlay->SetIsVisible(false);
    EXPECT_EQ(page.TapButton(), page.button);
    EXPECT_EQ(page.clicks, 2);
}

TEST(LayoutEngineTest, TapsPassThroughInputTransparentAndDisabledElements) {
    OverlayPage page;
    page.overlay->SetIsVisible(true);
    page.overlay->SetInputTransparent(true);
    // The overlay is still visible and on top, but the touch goes through it to the button.
    EXPECT_EQ(page.TapButton(), page.button);
    EXPECT_EQ(page.clicks, 1);

    page.button->SetIsEnabled(false);
    EXPECT_EQ(page.TapButton(), nullptr);
    // With the button disabled the hit falls to the grid behind it, which has no tap action, so
    // Tap gave null.
    EXPECT_EQ(HitTest(*page.root, 100, 100), page.grid);
    EXPECT_EQ(page.clicks, 1);
}

TEST(LayoutEngineTest, DumpShowsTheVisibleTree) {
    OverlayPage page;
    page.button->SetIsEnabled(false);
    LayOut(*page.root, {0, 0, 390, 844});
    // The invisible overlay is left out. Each level is indented by two more spaces, and the name,
    // text and disabled state stand between the type and the bounds.
    EXPECT_EQ(DumpVisualTree(*page.root), "AbsoluteLayout (0,0 390x844)\n"
                                          "  Grid (0,0 390x844)\n"
                                          "    Button#PhotoButton \"Photo\" [disabled] (0,0 390x844)\n");
    page.overlay->SetIsVisible(true);
    LayOut(*page.root, {0, 0, 390, 844});
    // Only the overlay's part is searched for, since the lines before it were compared above. The
    // label sits at (390 - 20) / 2 = 185 and (844 - 12) / 2 = 416.
    EXPECT_NE(DumpVisualTree(*page.root).find("  ContentView (0,0 390x844)\n    Label \"Busy\" (185,416 20x12)\n"),
              std::string::npos);
}

} // namespace
