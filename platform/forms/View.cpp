/*
 * Defines a view's placement properties and hands out its gesture recognizers, which are also its
 * logical children. Access for writing creates the collection with its adopt and release hooks,
 * while reading falls back to one shared empty collection, so a read leaves the view unchanged.
 */
#include "platform/forms/View.h"

#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

FORMS_DEFINE_PROPERTY(View, Margin, Thickness, Thickness())
FORMS_DEFINE_PROPERTY(View, HorizontalOptions, LayoutOptions, LayoutOptions::Fill())
FORMS_DEFINE_PROPERTY(View, VerticalOptions, LayoutOptions, LayoutOptions::Fill())

View::View() = default;

ObservableCollection<std::shared_ptr<GestureRecognizer>>& View::GestureRecognizers() {
    if (!gestureRecognizers_)
        gestureRecognizers_ =
            std::make_unique<ObservableCollection<std::shared_ptr<GestureRecognizer>>>(*this, ChildHooks<GestureRecognizer>());
    return *gestureRecognizers_;
}

namespace {

// The recognizers of every view that has none, to read.
struct NoRecognizers : BindableObject {
    ObservableCollection<std::shared_ptr<GestureRecognizer>> None{*this};
};

} // namespace

const ObservableCollection<std::shared_ptr<GestureRecognizer>>& View::GestureRecognizers() const {
    if (gestureRecognizers_)
        return *gestureRecognizers_;
    // Built on the first such read and handed out as const, so no view can add to what they share.
    static const NoRecognizers none;
    return none.None;
}

std::vector<std::shared_ptr<Element>> View::LogicalChildren() const {
    const auto& recognizers = GestureRecognizers();
    return {recognizers.begin(), recognizers.end()};
}

} // namespace Platform::Forms
