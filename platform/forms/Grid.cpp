#include "platform/forms/Grid.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/PropertyDefinition.h"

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

std::vector<std::shared_ptr<Element>> Grid::LogicalChildren() const {
    auto children = Layout::LogicalChildren();
    children.insert(children.end(), rowDefinitions_.begin(), rowDefinitions_.end());
    children.insert(children.end(), columnDefinitions_.begin(), columnDefinitions_.end());
    return children;
}

} // namespace Platform::Forms
