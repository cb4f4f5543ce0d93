#pragma once

#include "platform/forms/View.h"

#include <memory>

namespace Platform::Forms {

// Shows one content view that may be taller than itself, scrolled vertically.
class ScrollView : public View {
public:
    void Accept(ControlVisitor& visitor) override;

    ScrollView() = default;

    static const BindableProperty& ContentProperty();
    std::shared_ptr<View> Content() const { return GetValue<std::shared_ptr<View>>(ContentProperty()); }
    void SetContent(std::shared_ptr<View> content) { SetValue(ContentProperty(), std::move(content)); }

    // How far the content is scrolled; the renderer or layout moves it.
    static const BindableProperty& ScrollYProperty();
    double ScrollY() const { return GetValue<double>(ScrollYProperty()); }
    void SetScrollY(double value) { SetValue(ScrollYProperty(), value); }

    // The layout's padding property (Layout::PaddingProperty).
    Thickness Padding() const;
    void SetPadding(const Thickness& value);

    std::vector<std::shared_ptr<Element>> LogicalChildren() const override;
};

} // namespace Platform::Forms
