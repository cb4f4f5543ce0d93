#include "platform/forms/layout/HitTesting.h"

#include "platform/forms/Button.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/ControlVisitor.h"
#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/ScrollView.h"
#include "platform/forms/View.h"
#include "platform/forms/VisualElement.h"
#include "platform/forms/layout/VisualChildren.h"

#include <ranges>

namespace Platform::Forms {
namespace {

std::shared_ptr<VisualElement> Hit(VisualElement& element, double x, double y) {
    if (!element.IsVisible() || !element.IsEnabled() || element.InputTransparent())
        return nullptr;
    auto frame = element.Bounds();
    if (!frame.Contains(x, y))
        return nullptr;
    double localX = x - frame.X;
    double localY = y - frame.Y;
    localY += ScrollOffset(element);
    // The topmost child first. (Reverse iterators rather than a reversed view: clang 14 cannot check
    // libstdc++ 12's range concepts.)
    const auto children = VisualChildren(element);
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (auto hit = Hit(**child, localX, localY))
            return hit;
    return std::static_pointer_cast<VisualElement>(element.shared_from_this());
}

// Whether a view's single-tap recognizers took the tap.
bool DeliverToRecognizers(View& view) {
    bool reacted = false;
    for (const auto& recognizer : view.GestureRecognizers().Items()) {
        auto* tap = dynamic_cast<TapGestureRecognizer*>(recognizer.get());
        if (tap && tap->NumberOfTapsRequired() == 1) {
            tap->SendTapped(view);
            reacted = true;
        }
    }
    return reacted;
}

// Whether the element reacted to the tap: a button clicks, every other view hands it to its tap recognizers,
// a page takes none.
bool Deliver(VisualElement& element) {
    return VisitControl(element, Overloaded{
        [](Button& button) {
            button.SendPressed();
            button.SendReleased();
            button.SendClicked();
            return true;
        },
        [](View& view) { return DeliverToRecognizers(view); },
        [](Page&) { return false; },
    });
}

} // namespace

std::shared_ptr<VisualElement> HitTest(VisualElement& root, double x, double y) { return Hit(root, x, y); }

std::shared_ptr<VisualElement> Tap(VisualElement& root, double x, double y) {
    auto hit = HitTest(root, x, y);
    for (Element* element = hit.get(); element; element = element->Parent()) {
        auto* visual = dynamic_cast<VisualElement*>(element);
        if (visual && Deliver(*visual))
            return std::static_pointer_cast<VisualElement>(visual->shared_from_this());
        if (element == &root)
            break;
    }
    return nullptr;
}

} // namespace Platform::Forms
