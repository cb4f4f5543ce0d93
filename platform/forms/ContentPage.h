#pragma once

#include "platform/forms/Page.h"
#include "platform/forms/View.h"

#include <memory>

namespace Platform::Forms {

// A page that shows one view; the base of the app's screens.
class ContentPage : public Page {
public:
    void Accept(ControlVisitor& visitor) override;

    ContentPage() = default;

    static const BindableProperty& ContentProperty();
    std::shared_ptr<View> Content() const { return GetValue<std::shared_ptr<View>>(ContentProperty()); }
    void SetContent(std::shared_ptr<View> content) { SetValue(ContentProperty(), std::move(content)); }

    std::vector<std::shared_ptr<Element>> LogicalChildren() const override;
};

} // namespace Platform::Forms
