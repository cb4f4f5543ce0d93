#include "platform/forms/layout/VisualChildren.h"

#include "platform/forms/NavigationPage.h"
#include "platform/forms/VisualElement.h"

namespace Platform::Forms {

std::vector<std::shared_ptr<VisualElement>> VisualChildren(const VisualElement& element) {
    if (auto* navigation = dynamic_cast<const NavigationPage*>(&element)) {
        if (auto current = navigation->CurrentPage())
            return {current};
        return {};
    }
    std::vector<std::shared_ptr<VisualElement>> children;
    for (auto& child : element.LogicalChildren())
        if (auto visual = std::dynamic_pointer_cast<VisualElement>(child))
            children.push_back(std::move(visual));
    return children;
}

} // namespace Platform::Forms
