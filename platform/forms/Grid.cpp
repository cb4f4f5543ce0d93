#include "platform/forms/Grid.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/PropertyDefinition.h"

#include <algorithm>

namespace Platform::Forms {

void Grid::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }
namespace {

BindableProperty::Callbacks AtLeast(int minimum) {
    BindableProperty::Callbacks callbacks;
    callbacks.ValidateValue = [minimum](BindableObject&, const Value& value) { return value.Get<int>() >= minimum; };
    return callbacks;
}

} // namespace

FORMS_DEFINE_PROPERTY(Grid, RowSpacing, double, 6.0)
FORMS_DEFINE_PROPERTY(Grid, ColumnSpacing, double, 6.0)
FORMS_DEFINE_ATTACHED_PROPERTY(Grid, Row, int, 0, BindingMode::OneWay, AtLeast(0))
FORMS_DEFINE_ATTACHED_PROPERTY(Grid, Column, int, 0, BindingMode::OneWay, AtLeast(0))
FORMS_DEFINE_ATTACHED_PROPERTY(Grid, RowSpan, int, 1, BindingMode::OneWay, AtLeast(1))
FORMS_DEFINE_ATTACHED_PROPERTY(Grid, ColumnSpan, int, 1, BindingMode::OneWay, AtLeast(1))

Grid::Grid() : rowDefinitions_(*this, ChildHooks<RowDefinition>()), columnDefinitions_(*this, ChildHooks<ColumnDefinition>()) {}

void Grid::Add(std::shared_ptr<View> view, int column, int row, int columnSpan, int rowSpan) {
    if (!view)
        throw std::invalid_argument("Grid::Add: a null view cannot be added");
    // A cell value equal to the default is set only over a value of the view's own: most children sit in the
    // first row or column or span one, and an unset value takes no room on the view.
    auto set = [&view](const BindableProperty& property, int value) {
        if (view->IsSet(property) || value != view->GetValue<int>(property))
            view->SetValue(property, value);
    };
    set(ColumnProperty(), column);
    set(RowProperty(), row);
    set(ColumnSpanProperty(), columnSpan);
    set(RowSpanProperty(), rowSpan);
    Children().Add(std::move(view));
}

namespace {

// Definitions made from lengths carry the length as a value of their own only where it is not the default,
// as one made in code would, and share the stored value.
template <class Definition>
void MakeDefinitions(ObservableCollection<std::shared_ptr<Definition>>& definitions,
                     Grid::TrackLengths& pending, const BindableProperty& property) {
    if (!pending)
        return;
    // Taken first: adding a definition raises events whose handlers may ask the grid for its definitions again.
    auto lengths = std::move(pending);
    for (const auto& length : *lengths) {
        auto definition = std::make_shared<Definition>();
        if (length.template Get<GridLength>() != GridLength::Star())
            definition->SetValue(property, length);
        definitions.Add(std::move(definition));
    }
}

// A grid without tracks keeps the shared list as it is; one that has some makes them and the new ones, as a
// shared list stands for a whole grid's tracks.
template <class Definition>
void AppendTracks(ObservableCollection<std::shared_ptr<Definition>>& definitions, Grid::TrackLengths& pending,
                  Grid::TrackLengths lengths, const BindableProperty& property) {
    if (!lengths || lengths->empty())
        return;
    const bool hasTracks = pending || definitions.Count() != 0;
    MakeDefinitions(definitions, pending, property);
    pending = std::move(lengths);
    if (hasTracks)
        MakeDefinitions(definitions, pending, property);
}

template <class Definition>
std::vector<GridLength> LengthsOf(const ObservableCollection<std::shared_ptr<Definition>>& definitions,
                                  const Grid::TrackLengths& pending, GridLength (Definition::*length)() const) {
    std::vector<GridLength> lengths;
    if (pending) {
        lengths.reserve(std::max<std::size_t>(pending->size(), 1));
        for (const auto& value : *pending)
            lengths.push_back(value.Get<GridLength>());
        return lengths;
    }
    lengths.reserve(std::max<std::size_t>(definitions.Count(), 1));
    for (const auto& definition : definitions)
        lengths.push_back(((*definition).*length)());
    return lengths;
}

} // namespace

void Grid::MakeRows() const { MakeDefinitions(rowDefinitions_, pendingRows_, RowDefinition::HeightProperty()); }

void Grid::MakeColumns() const {
    MakeDefinitions(columnDefinitions_, pendingColumns_, ColumnDefinition::WidthProperty());
}

ObservableCollection<std::shared_ptr<RowDefinition>>& Grid::RowDefinitions() {
    MakeRows();
    return rowDefinitions_;
}

const ObservableCollection<std::shared_ptr<RowDefinition>>& Grid::RowDefinitions() const {
    MakeRows();
    return rowDefinitions_;
}

ObservableCollection<std::shared_ptr<ColumnDefinition>>& Grid::ColumnDefinitions() {
    MakeColumns();
    return columnDefinitions_;
}

const ObservableCollection<std::shared_ptr<ColumnDefinition>>& Grid::ColumnDefinitions() const {
    MakeColumns();
    return columnDefinitions_;
}

void Grid::AddRows(TrackLengths heights) {
    AppendTracks(rowDefinitions_, pendingRows_, std::move(heights), RowDefinition::HeightProperty());
}

void Grid::AddColumns(TrackLengths widths) {
    AppendTracks(columnDefinitions_, pendingColumns_, std::move(widths), ColumnDefinition::WidthProperty());
}

std::vector<GridLength> Grid::RowHeights() const {
    return LengthsOf(rowDefinitions_, pendingRows_, &RowDefinition::Height);
}

std::vector<GridLength> Grid::ColumnWidths() const {
    return LengthsOf(columnDefinitions_, pendingColumns_, &ColumnDefinition::Width);
}

std::vector<std::shared_ptr<Element>> Grid::LogicalChildren() const {
    auto children = Layout::LogicalChildren();
    children.insert(children.end(), rowDefinitions_.begin(), rowDefinitions_.end());
    children.insert(children.end(), columnDefinitions_.begin(), columnDefinitions_.end());
    return children;
}

} // namespace Platform::Forms
