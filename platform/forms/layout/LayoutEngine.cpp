/*
 * Works out how large elements want to be and gives them their frames, in two recursive walks.
 * Measure answers the size wanted under given constraints, going down through MeasureContent.
 * Arrange sets a frame and passes the room inside it to the LayOut method for that kind of
 * element, which measures the children, aligns each in a slot and arranges it in turn. Both walks
 * can ask for the same size repeatedly, so Measure keeps results in a hash table keyed by element
 * and constraints. Frames are relative to the parent, and layouts skip their hidden children.
 */
#include "platform/forms/layout/LayoutEngine.h"

#include "platform/forms/AbsoluteLayout.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Button.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/ControlVisitor.h"
#include "platform/forms/Entry.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/Picker.h"
#include "platform/forms/ScrollView.h"
#include "platform/forms/StackLayout.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Platform::Forms {
namespace {

// What is left of a constraint after some is taken; Infinity stays Infinity.
double Less(double constraint, double taken) { return std::max(0.0, constraint - taken); }

Size Grow(Size size, double width, double height) { return {size.Width + width, size.Height + height}; }

// Plain pointers in the order of the layout's children, which stay the owners: the list is for use
// within one measuring or arranging step, not for keeping.
std::vector<View*> VisibleChildren(const Layout& layout) {
    std::vector<View*> children;
    children.reserve(layout.Children().Count());
    for (const auto& child : layout.Children())
        if (child->IsVisible())
            children.push_back(child.get());
    return children;
}

// Text shown by a single-line field: the entered text (a password as dots), else the placeholder.
std::string FieldText(const Entry& entry) {
    auto text = entry.Text();
    if (text.empty())
        return entry.Placeholder();
    if (entry.IsPassword())
        return std::string(text.size(), '*');
    return text;
}

} // namespace

// The track sizes of one grid together with the cells they were worked out from, so that
// LayOutGrid need not read the children's positions again. Row and Column count from zero and
// index Rows and Columns directly; SizeTracks makes both long enough for every cell's span.
struct LayoutEngine::GridTracks {
    struct Cell {
        View* Child;
        int Row, Column, RowSpan, ColumnSpan;
    };
    std::vector<Cell> Cells;
    std::vector<double> Rows;
    std::vector<double> Columns;
};

// The measurer must not be null: MeasureText calls it without a test.
LayoutEngine::LayoutEngine(std::shared_ptr<const ITextMeasurer> measurer) : measurer_(std::move(measurer)) {}

// Margins are the caller's business: it takes them off the constraints beforehand and adds them to
// the answer where it needs them. A hidden element wants no room at all.
Size LayoutEngine::Measure(VisualElement& element, double widthConstraint, double heightConstraint) {
    if (!element.IsVisible())
        return {};
    // A label's size is its text's, which the text measurer works out or remembers itself, and a box's is fixed.
    // A long list holds mostly labels: remembering each of them here too made this pass's table a large part of
    // what a large tree costs at its peak.
    const bool remember = !dynamic_cast<const Label*>(&element) && !dynamic_cast<const BoxView*>(&element);
    if (remember) {
        // The pointer leads into measured_, which a later Remember may reallocate, so the size is
        // copied out at once.
        if (const auto* found = FindMeasured(element, widthConstraint, heightConstraint))
            return *found;
    }

    double widthRequest = element.WidthRequest();
    double heightRequest = element.HeightRequest();
    // A request of zero or more replaces the constraint as well as the result. A label with a
    // width request of 100 under a constraint of 300 is measured at 100, so its height fits the
    // text as wrapped there, and 100 is the width returned. A negative request leaves both to the
    // constraint and the content.
    auto content = MeasureContent(element, widthRequest >= 0 ? widthRequest : widthConstraint,
                                  heightRequest >= 0 ? heightRequest : heightConstraint);
    Size size{widthRequest >= 0 ? widthRequest : content.Width, heightRequest >= 0 ? heightRequest : content.Height};
    // Stored under the constraints as they came in, not under the requests, because the search
    // above uses those. The element's properties are not part of the key, so an entry holds only
    // while they stay as they were.
    if (remember)
        Remember(element, widthConstraint, heightConstraint, size);
    return size;
}

namespace {

// Turns an element and its two constraints into a slot number. The mask has to be a power of two
// less one, so that the final AND gives a number within the table.
std::size_t MeasuredSlot(const VisualElement* element, double width, double height, std::size_t mask) {
    // Adding zero makes -0 and 0 hash alike, as they compare.
    auto mix = [](std::uint64_t hash, std::uint64_t value) {
        hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
        return hash;
    };
    // Aligned objects hardly differ in the lowest bits of their addresses, so those are dropped.
    std::uint64_t hash = reinterpret_cast<std::uintptr_t>(element) >> 4;
    hash = mix(hash, std::bit_cast<std::uint64_t>(width + 0.0));
    hash = mix(hash, std::bit_cast<std::uint64_t>(height + 0.0));
    hash *= 0xff51afd7ed558ccdULL;
    // The multiplication carries differences upwards while the mask keeps the low bits, so the
    // upper half is folded down before masking.
    return static_cast<std::size_t>(hash ^ (hash >> 32)) & mask;
}

} // namespace

// Searches by linear probing from the key's own slot, wrapping round at the end. A slot holds a
// position in measured_ plus one, which leaves zero to mean empty. An empty slot is the only way
// out for a key that is not there, so the table must never be full. Infinity compares equal to
// itself, so sizes measured without a limit are found as well.
const Size* LayoutEngine::FindMeasured(const VisualElement& element, double width, double height) const {
    if (measuredSlots_.empty())
        return nullptr;
    const std::size_t mask = measuredSlots_.size() - 1;
    for (std::size_t slot = MeasuredSlot(&element, width, height, mask);; slot = (slot + 1) & mask) {
        const auto position = measuredSlots_[slot];
        if (position == 0)
            return nullptr;
        const auto& entry = measured_[position - 1];
        if (entry.Element == &element && entry.Width == width && entry.Height == height)
            return &entry.Result;
    }
}

// Enters an existing item of measured_ in the first free slot of its probe path; position 0 is
// written as 1. It does not look for an equal key, and it relies on Remember having left room.
void LayoutEngine::PlaceMeasured(std::uint32_t position) {
    const auto& entry = measured_[position];
    const std::size_t mask = measuredSlots_.size() - 1;
    std::size_t slot = MeasuredSlot(entry.Element, entry.Width, entry.Height, mask);
    while (measuredSlots_[slot] != 0)
        slot = (slot + 1) & mask;
    measuredSlots_[slot] = position + 1;
}

// Expects a key that FindMeasured has just failed to find. The entry goes into measured_ first,
// because PlaceMeasured reads the key from there.
void LayoutEngine::Remember(const VisualElement& element, double width, double height, Size size) {
    measured_.push_back({&element, width, height, size});
    // At most half full, so that a search ends soon at an empty slot.
    if (measured_.size() * 2 > measuredSlots_.size()) {
        // The size starts at 64 and doubles, which keeps it a power of two as the mask needs. The
        // 33rd entry makes 66 against 64 slots, so the table grows to 128. A new mask changes the
        // slots, so all entries are placed again, the new one among them.
        measuredSlots_.assign(std::max<std::size_t>(64, measuredSlots_.size() * 2), 0);
        for (std::size_t position = 0; position < measured_.size(); ++position)
            PlaceMeasured(static_cast<std::uint32_t>(position));
        return;
    }
    PlaceMeasured(static_cast<std::uint32_t>(measured_.size() - 1));
}

Size LayoutEngine::MeasureText(const std::string& text, const Font& font, double widthConstraint) const {
    return measurer_->Measure(text, font, widthConstraint);
}

// With 10 of padding and 5 of margin on each side, a width constraint of 200 leaves the content
// 170; if it wants 40, the answer is 70. Scrolling content is measured with unlimited height but
// still within the width. Without content the padding alone is the size.
Size LayoutEngine::MeasureHosted(View* content, const Thickness& padding, double widthConstraint,
                                 double heightConstraint, bool scrolls) {
    Size inner;
    if (content) {
        auto margin = content->Margin();
        double width = Less(widthConstraint, padding.HorizontalThickness() + margin.HorizontalThickness());
        double height =
            scrolls ? Infinity : Less(heightConstraint, padding.VerticalThickness() + margin.VerticalThickness());
        inner = Grow(Measure(*content, width, height), margin.HorizontalThickness(), margin.VerticalThickness());
    }
    return Grow(inner, padding.HorizontalThickness(), padding.VerticalThickness());
}

// The height comes from the font size and not from the text, so a field keeps its height when it
// shows nothing. The unlimited width keeps the text from being wrapped.
Size LayoutEngine::MeasureField(const std::string& shown) const {
    Font font{{}, DefaultFontSize, FontAttributes::None};
    auto text = MeasureText(shown, font, Infinity);
    return {text.Width + 2 * FieldPaddingX, font.Size * ApproximateTextMeasurer::LineHeight + 2 * FieldPaddingY};
}

// Called by Measure, which has already put any size requests in place of the constraints. Children
// are measured through Measure again and not through this method, so that their visibility,
// requests and remembered sizes count.
Size LayoutEngine::MeasureContent(VisualElement& element, double widthConstraint, double heightConstraint) {
    // A layout's children sit inside its padding.
    auto padded = [&](Layout& layout, auto measureInner) {
        // Padding comes off the constraints and goes back onto the result: with 10 on each side, a
        // constraint of 100 lets the children have 80, and an inner width of 60 is reported as 80.
        auto padding = layout.Padding();
        Size inner = measureInner(Less(widthConstraint, padding.HorizontalThickness()),
                                  Less(heightConstraint, padding.VerticalThickness()));
        return Grow(inner, padding.HorizontalThickness(), padding.VerticalThickness());
    };
    return VisitControl(element, Overloaded{
        [&](Label& label) {
            return MeasureText(label.Text(), {label.FontFamily(), label.FontSize(), label.FontAttributes()},
                               widthConstraint);
        },
        [&](Button& button) {
            Font font{button.FontFamily(), button.FontSize(), button.FontAttributes()};
            auto text = MeasureText(button.Text(), font, Less(widthConstraint, 2 * ButtonPaddingX));
            // Keeps the button at least one line high, whatever height the measurer gives for an
            // empty text.
            text.Height = std::max(text.Height, font.Size * ApproximateTextMeasurer::LineHeight);
            return Grow(text, 2 * ButtonPaddingX, 2 * ButtonPaddingY);
        },
        [&](Entry& entry) {
            Font font{entry.FontFamily(), entry.FontSize(), FontAttributes::None};
            auto text = MeasureText(FieldText(entry), font, Infinity);
            return Size{text.Width + 2 * FieldPaddingX,
                        font.Size * ApproximateTextMeasurer::LineHeight + 2 * FieldPaddingY};
        },
        [&](Picker& picker) { return MeasureField(picker.SelectedItem().value_or(picker.Title())); },
        [&](DatePicker& datePicker) { return MeasureField(datePicker.Date().ToString(datePicker.Format())); },
        // Images carry no pixel size in the model.
        [&](Image&) { return Size{}; },
        [&](BoxView&) { return Size{BoxViewSize, BoxViewSize}; },
        [&](Grid& grid) {
            return padded(grid, [&](double innerWidth, double innerHeight) {
                auto tracks = SizeTracks(grid, innerWidth, innerHeight);
                // A span over all the tracks, spacing included, is the size of the grid inside its
                // padding.
                return Size{
                    GridSpanLength(tracks.Columns, grid.ColumnSpacing(), 0, static_cast<int>(tracks.Columns.size())),
                    GridSpanLength(tracks.Rows, grid.RowSpacing(), 0, static_cast<int>(tracks.Rows.size()))};
            });
        },
        [&](StackLayout& stack) {
            return padded(stack, [&](double innerWidth, double innerHeight) {
                return MeasureStack(stack, innerWidth, innerHeight);
            });
        },
        [&](AbsoluteLayout& layout) {
            return padded(layout, [&](double innerWidth, double innerHeight) {
                return MeasureAbsolute(layout, innerWidth, innerHeight);
            });
        },
        [&](ContentView& view) {
            return MeasureHosted(view.Content().get(), view.Padding(), widthConstraint, heightConstraint, false);
        },
        [&](ScrollView& scrollView) {
            return MeasureHosted(scrollView.Content().get(), scrollView.Padding(), widthConstraint,
                                 heightConstraint, true);
        },
        // Pages fill what they are given; nothing measures them.
        [&](ContentPage&) { return Size{}; },
        [&](NavigationPage&) { return Size{}; },
    });
}

// ---- Grid ------------------------------------------------------------------------------------------------

LayoutEngine::GridTracks LayoutEngine::SizeTracks(Grid& grid, double innerWidth, double innerHeight) {
    GridTracks tracks;
    int rowCount = 0;
    int columnCount = 0;
    // Room for everything at once: a grid is sized on every layout pass, and a list repeats the same grid on
    // every row.
    const auto children = VisibleChildren(grid);
    tracks.Cells.reserve(children.size());
    for (auto* child : children) {
        GridTracks::Cell cell{child, Grid::GetRow(*child), Grid::GetColumn(*child), Grid::GetRowSpan(*child),
                              Grid::GetColumnSpan(*child)};
        // A child in row 2 that spans two rows needs four rows, so the furthest end counts and not
        // the furthest start.
        rowCount = std::max(rowCount, cell.Row + cell.RowSpan);
        columnCount = std::max(columnCount, cell.Column + cell.ColumnSpan);
        tracks.Cells.push_back(cell);
    }

    // Children placed past the defined tracks get star tracks of their own, as does a grid without any.
    auto rows = grid.RowHeights();
    auto columns = grid.ColumnWidths();
    // Works on local copies, so the grid's own definitions stay as they are. With one row defined
    // and a child in row 2, three are needed and two star rows are added. At least one track is
    // left even in an empty grid. This has to come before needsClaim, which indexes the
    // definitions by the cells' positions.
    auto extend = [](std::vector<GridLength>& tracks, int needed) {
        tracks.resize(std::max<std::size_t>({tracks.size(), static_cast<std::size_t>(needed), 1}), GridLength::Star());
    };
    extend(rows, rowCount);
    extend(columns, columnCount);

    // A child's size matters only to an auto track, or to a star track when there is no finite
    // length to share out. Cells that touch neither are not measured here, which spares a whole
    // subtree for each.
    auto needsClaim = [](const std::vector<GridLength>& definitions, int start, int span, double available) {
        for (int i = start; i < start + span; ++i)
            if (definitions[i].IsAuto() || (definitions[i].IsStar() && !std::isfinite(available)))
                return true;
        return false;
    };

    // Pass 1: columns, from the widths the children want on their own.
    std::vector<GridTrackClaim> claims;
    claims.reserve(tracks.Cells.size());
    for (const auto& cell : tracks.Cells) {
        if (!needsClaim(columns, cell.Column, cell.ColumnSpan, innerWidth))
            continue;
        // The margin belongs to the claim: a child 40 wide with 5 on either side asks its column
        // for 50.
        auto margin = cell.Child->Margin();
        claims.push_back({cell.Column, cell.ColumnSpan,
                          Measure(*cell.Child, Infinity, Infinity).Width + margin.HorizontalThickness()});
    }
    tracks.Columns = SizeGridTracks(columns, innerWidth, grid.ColumnSpacing(), claims);

    // Pass 2: rows, from the heights the children want at the widths of their columns.
    claims.clear();
    // The columns are final by now, which this pass depends on: a text's height follows from the
    // width it wraps at. A child across columns of 60 and 40 with a spacing of 10 has 110, less
    // its own margin.
    for (const auto& cell : tracks.Cells) {
        if (!needsClaim(rows, cell.Row, cell.RowSpan, innerHeight))
            continue;
        auto margin = cell.Child->Margin();
        double width = GridSpanLength(tracks.Columns, grid.ColumnSpacing(), cell.Column, cell.ColumnSpan);
        claims.push_back({cell.Row, cell.RowSpan,
                          Measure(*cell.Child, Less(width, margin.HorizontalThickness()), Infinity).Height +
                              margin.VerticalThickness()});
    }
    tracks.Rows = SizeGridTracks(rows, innerHeight, grid.RowSpacing(), claims);
    return tracks;
}

// The tracks are sized anew for the size actually given, which may differ from the constraints the
// grid was measured with; star tracks then share out the real room.
void LayoutEngine::LayOutGrid(Grid& grid, Size size) {
    auto padding = grid.Padding();
    auto tracks = SizeTracks(grid, Less(size.Width, padding.HorizontalThickness()),
                             Less(size.Height, padding.VerticalThickness()));
    // Starting the offsets at the padding puts the slots straight into the grid's own coordinates,
    // which the children's frames use.
    auto columnOffsets = GridTrackOffsets(tracks.Columns, grid.ColumnSpacing(), padding.Left);
    auto rowOffsets = GridTrackOffsets(tracks.Rows, grid.RowSpacing(), padding.Top);
    for (const auto& cell : tracks.Cells) {
        Rectangle slot{columnOffsets[cell.Column], rowOffsets[cell.Row],
                       GridSpanLength(tracks.Columns, grid.ColumnSpacing(), cell.Column, cell.ColumnSpan),
                       GridSpanLength(tracks.Rows, grid.RowSpacing(), cell.Row, cell.RowSpan)};
        // The slot includes the margin while the desired size does not, so AlignInSlot is given
        // the margin separately.
        auto margin = cell.Child->Margin();
        auto desired = Measure(*cell.Child, Less(slot.Width, margin.HorizontalThickness()),
                               Less(slot.Height, margin.VerticalThickness()));
        Arrange(*cell.Child,
                AlignInSlot(slot, desired, cell.Child->HorizontalOptions(), cell.Child->VerticalOptions(), margin));
    }
}

// ---- Stack -----------------------------------------------------------------------------------------------

Size LayoutEngine::MeasureStack(StackLayout& stack, double innerWidth, double innerHeight) {
    // Children are unlimited along the stack and limited across it, so a vertical stack adds up
    // heights and takes the greatest width. A stack taller than its constraint therefore reports
    // its full height.
    bool vertical = stack.Orientation() == StackOrientation::Vertical;
    auto children = VisibleChildren(stack);
    Size size;
    for (auto* child : children) {
        auto margin = child->Margin();
        auto desired = vertical ? Measure(*child, Less(innerWidth, margin.HorizontalThickness()), Infinity)
                                : Measure(*child, Infinity, Less(innerHeight, margin.VerticalThickness()));
        desired = Grow(desired, margin.HorizontalThickness(), margin.VerticalThickness());
        if (vertical) {
            size.Width = std::max(size.Width, desired.Width);
            size.Height += desired.Height;
        } else {
            size.Width += desired.Width;
            size.Height = std::max(size.Height, desired.Height);
        }
    }
    // An empty stack is handled apart because size() - 1 would wrap round for an unsigned zero.
    // Spacing lies only between children: three of them with a spacing of 6 add 12.
    double spacing = children.empty() ? 0 : stack.Spacing() * static_cast<double>(children.size() - 1);
    (vertical ? size.Height : size.Width) += spacing;
    return size;
}

void LayoutEngine::LayOutStack(StackLayout& stack, Size size) {
    bool vertical = stack.Orientation() == StackOrientation::Vertical;
    auto padding = stack.Padding();
    double innerWidth = Less(size.Width, padding.HorizontalThickness());
    double innerHeight = Less(size.Height, padding.VerticalThickness());

    // The children, desired sizes, items and segments all run in the same order, and the last loop
    // matches them by index.
    auto children = VisibleChildren(stack);
    std::vector<Size> desired;
    std::vector<StackItem> items;
    for (auto* child : children) {
        auto margin = child->Margin();
        // The same limits as in MeasureStack, so when the inner size is unchanged a remembered
        // size can be used.
        desired.push_back(vertical ? Measure(*child, Less(innerWidth, margin.HorizontalThickness()), Infinity)
                                   : Measure(*child, Infinity, Less(innerHeight, margin.VerticalThickness())));
        // The length along the stack includes the margin: a child 30 high with 5 above and below
        // takes up 40. The desired size stays without it, as AlignInSlot needs it below.
        items.push_back({vertical ? desired.back().Height + margin.VerticalThickness()
                                  : desired.back().Width + margin.HorizontalThickness(),
                         (vertical ? child->VerticalOptions() : child->HorizontalOptions()).Expands()});
    }
    auto segments = Platform::Forms::ArrangeStack(items, stack.Spacing(), vertical ? innerHeight : innerWidth);
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto* child = children[i];
        const auto& segment = segments[i];
        // Across the stack each slot has the full inner room, so the child's layout options decide
        // its place and size there.
        Rectangle slot = vertical ? Rectangle{padding.Left, padding.Top + segment.Offset, innerWidth, segment.Length}
                                  : Rectangle{padding.Left + segment.Offset, padding.Top, segment.Length, innerHeight};
        Arrange(*child, AlignInSlot(slot, desired[i], child->HorizontalOptions(), child->VerticalOptions(),
                                    child->Margin()));
    }
}

// ---- Absolute layout -------------------------------------------------------------------------------------

Size LayoutEngine::MeasureAbsolute(AbsoluteLayout& layout, double innerWidth, double innerHeight) {
    Size size;
    for (auto* child : VisibleChildren(layout)) {
        // The bounds place the child with its margin around it, so the margin is added to the
        // wanted size before the two are compared.
        auto bounds = AbsoluteLayout::GetLayoutBounds(*child);
        auto flags = AbsoluteLayout::GetLayoutFlags(*child);
        auto margin = child->Margin();
        auto desired = Grow(Measure(*child, Less(innerWidth, margin.HorizontalThickness()),
                                    Less(innerHeight, margin.VerticalThickness())),
                            margin.HorizontalThickness(), margin.VerticalThickness());
        // A proportional part asks for the child's own size; a part in units for where it ends.
        auto extent = [](bool proportionalSize, bool proportionalPosition, double position, double length,
                         double wanted) {
            // A child at X 10 with a width of 50 needs 60. If its X is proportional, it needs 50,
            // because the position depends on a size not yet known. If its width is proportional
            // or AutoSize, the wanted width stands in for the 50.
            double taken = proportionalSize || length == AbsoluteLayout::AutoSize ? wanted : length;
            return proportionalPosition ? taken : position + taken;
        };
        size.Width = std::max(size.Width, extent(HasFlag(flags, AbsoluteLayoutFlags::WidthProportional),
                                                 HasFlag(flags, AbsoluteLayoutFlags::XProportional), bounds.X,
                                                 bounds.Width, desired.Width));
        size.Height = std::max(size.Height, extent(HasFlag(flags, AbsoluteLayoutFlags::HeightProportional),
                                                   HasFlag(flags, AbsoluteLayoutFlags::YProportional), bounds.Y,
                                                   bounds.Height, desired.Height));
    }
    return size;
}

void LayoutEngine::LayOutAbsolute(AbsoluteLayout& layout, Size size) {
    auto padding = layout.Padding();
    // Proportional bounds are resolved against the room inside the padding, so this size has to be
    // final before any child is placed.
    Size inner{Less(size.Width, padding.HorizontalThickness()), Less(size.Height, padding.VerticalThickness())};
    for (auto* child : VisibleChildren(layout)) {
        auto margin = child->Margin();
        auto desired = Measure(*child, Less(inner.Width, margin.HorizontalThickness()),
                               Less(inner.Height, margin.VerticalThickness()));
        auto slot = ResolveAbsoluteBounds(AbsoluteLayout::GetLayoutBounds(*child),
                                          AbsoluteLayout::GetLayoutFlags(*child), inner,
                                          Grow(desired, margin.HorizontalThickness(), margin.VerticalThickness()));
        // The resolved slot counts from the inner corner; adding the padding turns it into the
        // layout's own coordinates.
        slot.X += padding.Left;
        slot.Y += padding.Top;
        Arrange(*child, AlignInSlot(slot, desired, child->HorizontalOptions(), child->VerticalOptions(), margin));
    }
}

// ---- Content ---------------------------------------------------------------------------------------------

void LayoutEngine::LayOutContent(View* content, const Rectangle& slot, bool scrolls) {
    // Hidden content is left alone and keeps whatever frame it had before.
    if (!content || !content->IsVisible())
        return;
    auto margin = content->Margin();
    auto desired = Measure(*content, Less(slot.Width, margin.HorizontalThickness()),
                           scrolls ? Infinity : Less(slot.Height, margin.VerticalThickness()));
    Rectangle room = slot;
    // Scrolled content may be taller than the slot but is never given less room than it. In a slot
    // 400 high, content that needs 900 gets 900, while content that needs 100 still has 400 to be
    // aligned in.
    if (scrolls)
        room.Height = std::max(room.Height, desired.Height + margin.VerticalThickness());
    Arrange(*content, AlignInSlot(room, desired, content->HorizontalOptions(), content->VerticalOptions(), margin));
}

void LayoutEngine::Arrange(VisualElement& element, const Rectangle& frame) {
    // The frame is set before the visibility test, so a hidden element passed in gets one too,
    // while everything below it keeps its earlier frames.
    element.SetBounds(frame);
    if (!element.IsVisible())
        return;
    Size size{frame.Width, frame.Height};
    // The frame's X and Y are left out on purpose, since children are placed from their parent's
    // corner. An element at X 50 that is 200 wide with 10 of padding gives a room that starts at
    // 10 and is 180 wide.
    auto inside = [&](const Thickness& padding) {
        return Rectangle{padding.Left, padding.Top, Less(size.Width, padding.HorizontalThickness()),
                         Less(size.Height, padding.VerticalThickness())};
    };
    VisitControl(element, Overloaded{
        [&](Grid& grid) { LayOutGrid(grid, size); },
        [&](StackLayout& stack) { LayOutStack(stack, size); },
        [&](AbsoluteLayout& layout) { LayOutAbsolute(layout, size); },
        [&](ContentView& view) { LayOutContent(view.Content().get(), inside(view.Padding()), false); },
        [&](ScrollView& scrollView) {
            LayOutContent(scrollView.Content().get(), inside(scrollView.Padding()), true);
        },
        [&](ContentPage& page) { LayOutContent(page.Content().get(), {0, 0, size.Width, size.Height}, false); },
        [&](NavigationPage& navigation) { LayOutNavigation(navigation, size); },
        // Controls without children: their frame is all there is.
        [](Label&) {}, [](Button&) {}, [](Entry&) {}, [](Picker&) {}, [](DatePicker&) {}, [](Image&) {},
        [](BoxView&) {},
    });
}

void LayoutEngine::LayOutNavigation(NavigationPage& navigation, Size size) {
    // Only the current page is laid out; other pages keep the frames they had.
    auto current = navigation.CurrentPage();
    if (!current)
        return;
    // The bar stands below the unsafe top edge; the page takes the rest.
    double top = NavigationPage::GetHasNavigationBar(*current)
                     ? navigation.SafeAreaInsets().Top + NavigationBarHeight
                     : 0;
    // With a bar and a top inset of 20, the page starts at 20 + NavigationBarHeight and is shorter
    // by the same amount, down to zero at the least. Without a bar it starts at 0 and so reaches
    // under the inset.
    Arrange(*current, {0, top, size.Width, Less(size.Height, top)});
}

} // namespace Platform::Forms
