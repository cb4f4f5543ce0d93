#pragma once

#include "platform/forms/GridDefinitions.h"
#include "platform/forms/Layout.h"

#include <memory>
#include <vector>

namespace Platform::Forms {

// Places its children in cells of rows and columns. A child's cell comes from the attached properties
// Grid.Row, Grid.Column, Grid.RowSpan and Grid.ColumnSpan that it carries.
class Grid : public Layout {
public:
    void Accept(ControlVisitor& visitor) override;

    Grid();

    static const BindableProperty& RowSpacingProperty();
    static const BindableProperty& ColumnSpacingProperty();
    double RowSpacing() const { return GetValue<double>(RowSpacingProperty()); }
    void SetRowSpacing(double value) { SetValue(RowSpacingProperty(), value); }
    double ColumnSpacing() const { return GetValue<double>(ColumnSpacingProperty()); }
    void SetColumnSpacing(double value) { SetValue(ColumnSpacingProperty(), value); }

    // Asking for the definitions makes those that the grid still holds as lengths only.
    ObservableCollection<std::shared_ptr<RowDefinition>>& RowDefinitions();
    const ObservableCollection<std::shared_ptr<RowDefinition>>& RowDefinitions() const;
    ObservableCollection<std::shared_ptr<ColumnDefinition>>& ColumnDefinitions();
    const ObservableCollection<std::shared_ptr<ColumnDefinition>>& ColumnDefinitions() const;

    // Tracks of the given lengths (each a GridLength), appended. A list repeats the same grid on every row and
    // hardly ever asks for its definitions, so a grid that has none yet keeps the shared list and makes the
    // definitions only when asked for them; until then they are not among its logical children.
    using TrackLengths = std::shared_ptr<const std::vector<Value>>;
    void AddRows(TrackLengths heights);
    void AddColumns(TrackLengths widths);

    // The lengths of the defined tracks, read without making any definition.
    std::vector<GridLength> RowHeights() const;
    std::vector<GridLength> ColumnWidths() const;

    // Attached to the children. Row and Column are 0 or more, the spans 1 or more.
    static const BindableProperty& RowProperty();
    static const BindableProperty& ColumnProperty();
    static const BindableProperty& RowSpanProperty();
    static const BindableProperty& ColumnSpanProperty();
    static int GetRow(const BindableObject& view) { return view.GetValue<int>(RowProperty()); }
    static void SetRow(BindableObject& view, int row) { view.SetValue(RowProperty(), row); }
    static int GetColumn(const BindableObject& view) { return view.GetValue<int>(ColumnProperty()); }
    static void SetColumn(BindableObject& view, int column) { view.SetValue(ColumnProperty(), column); }
    static int GetRowSpan(const BindableObject& view) { return view.GetValue<int>(RowSpanProperty()); }
    static void SetRowSpan(BindableObject& view, int span) { view.SetValue(RowSpanProperty(), span); }
    static int GetColumnSpan(const BindableObject& view) { return view.GetValue<int>(ColumnSpanProperty()); }
    static void SetColumnSpan(BindableObject& view, int span) { view.SetValue(ColumnSpanProperty(), span); }

    // Sets the child's cell, then appends it.
    void Add(std::shared_ptr<View> view, int column, int row, int columnSpan = 1, int rowSpan = 1);

    std::vector<std::shared_ptr<Element>> LogicalChildren() const override;

private:
    void MakeRows() const;
    void MakeColumns() const;

    // Made from the pending lengths on first access, which a const grid allows too: the objects stand for
    // lengths the grid had all along.
    mutable ObservableCollection<std::shared_ptr<RowDefinition>> rowDefinitions_;
    mutable ObservableCollection<std::shared_ptr<ColumnDefinition>> columnDefinitions_;
    mutable TrackLengths pendingRows_;
    mutable TrackLengths pendingColumns_;
};

} // namespace Platform::Forms
