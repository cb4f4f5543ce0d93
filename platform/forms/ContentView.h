#pragma once

#include "platform/forms/View.h"

#include <memory>

namespace Platform::Forms {

// A view with one content view; the base of the app's reusable views.
class ContentView : public View {
public:
    void Accept(ControlVisitor& visitor) override;

    ContentView() = default;

    static const BindableProperty& ContentProperty();
    std::shared_ptr<View> Content() const { return GetValue<std::shared_ptr<View>>(ContentProperty()); }
    void SetContent(std::shared_ptr<View> content) { SetValue(ContentProperty(), std::move(content)); }

    // The layout's padding property (Layout::PaddingProperty).
    Thickness Padding() const;
    void SetPadding(const Thickness& value);

    std::vector<std::shared_ptr<Element>> LogicalChildren() const override;
};

} // namespace Platform::Forms
