#pragma once

#include "platform/forms/Element.h"
#include "platform/forms/GridLength.h"

namespace Platform::Forms {

// The height of one grid row. Markup may name it, and code may change its height later.
class RowDefinition : public Element {
public:
    explicit RowDefinition(GridLength height = GridLength::Star());

    static const BindableProperty& HeightProperty();
    GridLength Height() const { return GetValue<GridLength>(HeightProperty()); }
    void SetHeight(GridLength value) { SetValue(HeightProperty(), value); }
};

// The width of one grid column.
class ColumnDefinition : public Element {
public:
    explicit ColumnDefinition(GridLength width = GridLength::Star());

    static const BindableProperty& WidthProperty();
    GridLength Width() const { return GetValue<GridLength>(WidthProperty()); }
    void SetWidth(GridLength value) { SetValue(WidthProperty(), value); }
};

} // namespace Platform::Forms
