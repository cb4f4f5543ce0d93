#include "platform/forms/layout/VisualChildren.h"

#include "platform/forms/ContentPage.h"
#include "platform/forms/ControlVisitor.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/ScrollView.h"
#include "platform/forms/VisualElement.h"

namespace Platform::Forms {

using Children = std::vector<std::shared_ptr<VisualElement>>;

std::vector<std::shared_ptr<VisualElement>> VisualChildren(const VisualElement& element) {
    return VisitControl(element, Overloaded{
        [](const NavigationPage& navigation) -> Children {
            if (auto current = navigation.CurrentPage())
                return {current};
            return {};
        },
        [](const VisualElement& other) {
            Children children;
            for (auto& child : other.LogicalChildren())
                if (auto visual = std::dynamic_pointer_cast<VisualElement>(child))
                    children.push_back(std::move(visual));
            return children;
        },
    });
}

double ScrollOffset(const VisualElement& element) {
    return VisitControl(element, Overloaded{
        [](const ScrollView& scrollView) { return scrollView.ScrollY(); },
        [](const View&) { return 0.0; },
        [](const Page&) { return 0.0; },
    });
}

} // namespace Platform::Forms
