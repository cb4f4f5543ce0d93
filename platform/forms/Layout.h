#pragma once

#include "platform/forms/View.h"

#include <memory>

namespace Platform::Forms {

// A view that arranges child views: the grid, the stack and the absolute layout. It owns its children.
class Layout : public View {
public:
    static const BindableProperty& PaddingProperty();
    Thickness Padding() const { return GetValue<Thickness>(PaddingProperty()); }
    void SetPadding(const Thickness& value) { SetValue(PaddingProperty(), value); }

    ObservableCollection<std::shared_ptr<View>>& Children() { return children_; }
    const ObservableCollection<std::shared_ptr<View>>& Children() const { return children_; }

    std::vector<std::shared_ptr<Element>> LogicalChildren() const override;

protected:
    Layout();

private:
    ObservableCollection<std::shared_ptr<View>> children_;
};

} // namespace Platform::Forms
