#pragma once

#include "platform/forms/LayoutOptions.h"
#include "platform/forms/ObservableCollection.h"
#include "platform/forms/Thickness.h"
#include "platform/forms/VisualElement.h"

#include <memory>

namespace Platform::Forms {

// A visual element that a layout places: margin, layout options and gesture recognizers.
class View : public VisualElement {
public:
    static const BindableProperty& MarginProperty();
    static const BindableProperty& HorizontalOptionsProperty();
    static const BindableProperty& VerticalOptionsProperty();

    Thickness Margin() const { return GetValue<Thickness>(MarginProperty()); }
    void SetMargin(const Thickness& value) { SetValue(MarginProperty(), value); }
    LayoutOptions HorizontalOptions() const { return GetValue<LayoutOptions>(HorizontalOptionsProperty()); }
    void SetHorizontalOptions(LayoutOptions value) { SetValue(HorizontalOptionsProperty(), value); }
    LayoutOptions VerticalOptions() const { return GetValue<LayoutOptions>(VerticalOptionsProperty()); }
    void SetVerticalOptions(LayoutOptions value) { SetValue(VerticalOptionsProperty(), value); }

    ObservableCollection<std::shared_ptr<GestureRecognizer>>& GestureRecognizers();
    const ObservableCollection<std::shared_ptr<GestureRecognizer>>& GestureRecognizers() const;

    std::vector<std::shared_ptr<Element>> LogicalChildren() const override;

protected:
    View();

    // The hooks of a collection whose items the view that owns the collection owns: adopt on add, release on
    // removal.
    template <class T>
    static const typename ObservableCollection<std::shared_ptr<T>>::Hooks* ChildHooks() {
        static const typename ObservableCollection<std::shared_ptr<T>>::Hooks hooks{
            [](BindableObject& owner, const std::shared_ptr<T>& child) {
                if (!child)
                    throw std::invalid_argument("a null element cannot be added");
                if (child->Parent() && child->Parent() != &static_cast<View&>(owner))
                    throw std::logic_error(child->ToString() + " already belongs to " +
                                           child->Parent()->ToString());
            },
            [](BindableObject& owner, const std::shared_ptr<T>& child) { static_cast<View&>(owner).AdoptChild(*child); },
            [](BindableObject& owner, const std::shared_ptr<T>& child) {
                static_cast<View&>(owner).ReleaseChild(*child);
            },
        };
        return &hooks;
    }

private:
    // Made when first asked for to change: most views never have a recognizer, and a list has thousands of views.
    std::unique_ptr<ObservableCollection<std::shared_ptr<GestureRecognizer>>> gestureRecognizers_;
};

} // namespace Platform::Forms
