#pragma once

#include "platform/forms/Forward.h"

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace Platform::Forms {

// Code that must treat each kind of control differently (the layout engine, hit testing, the screen dump, the
// scenario runner, a renderer) visits it instead of testing its type. There is one Visit per concrete control
// type of the platform; a page or view of the app is visited as the platform type it derives from (a content
// page, a content view, a grid).
//
// Adding a control means adding its Visit here and its Accept override: from then on every visitor that does
// not handle it fails to compile (a class visitor stays abstract, a VisitControl call fails its static_assert).
class ControlVisitor {
public:
    virtual ~ControlVisitor() = default;

    virtual void Visit(Label& label) = 0;
    virtual void Visit(Button& button) = 0;
    virtual void Visit(Entry& entry) = 0;
    virtual void Visit(Picker& picker) = 0;
    virtual void Visit(DatePicker& datePicker) = 0;
    virtual void Visit(Image& image) = 0;
    virtual void Visit(BoxView& boxView) = 0;
    virtual void Visit(Grid& grid) = 0;
    virtual void Visit(StackLayout& stack) = 0;
    virtual void Visit(AbsoluteLayout& layout) = 0;
    virtual void Visit(ContentView& view) = 0;
    virtual void Visit(ScrollView& scrollView) = 0;
    virtual void Visit(ContentPage& page) = 0;
    virtual void Visit(NavigationPage& page) = 0;
};

// A set of lambdas as one callable: VisitControl(element, Overloaded{[](Label&) {...}, [](Button&) {...}, ...}).
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

namespace Detail {

template <bool Const, class T>
using ControlRef = std::conditional_t<Const, const T&, T&>;

// Whether fn takes every control type (as const references when Const).
template <class F, bool Const>
concept HandlesEveryControl =
    std::invocable<F&, ControlRef<Const, Label>> && std::invocable<F&, ControlRef<Const, Button>> &&
    std::invocable<F&, ControlRef<Const, Entry>> && std::invocable<F&, ControlRef<Const, Picker>> &&
    std::invocable<F&, ControlRef<Const, DatePicker>> && std::invocable<F&, ControlRef<Const, Image>> &&
    std::invocable<F&, ControlRef<Const, BoxView>> && std::invocable<F&, ControlRef<Const, Grid>> &&
    std::invocable<F&, ControlRef<Const, StackLayout>> && std::invocable<F&, ControlRef<Const, AbsoluteLayout>> &&
    std::invocable<F&, ControlRef<Const, ContentView>> && std::invocable<F&, ControlRef<Const, ScrollView>> &&
    std::invocable<F&, ControlRef<Const, ContentPage>> && std::invocable<F&, ControlRef<Const, NavigationPage>>;

template <class F, bool Const, class R>
class FunctionVisitor final : public ControlVisitor {
public:
    explicit FunctionVisitor(F& fn) : fn_(fn) {}

    void Visit(Label& control) override { Call(control); }
    void Visit(Button& control) override { Call(control); }
    void Visit(Entry& control) override { Call(control); }
    void Visit(Picker& control) override { Call(control); }
    void Visit(DatePicker& control) override { Call(control); }
    void Visit(Image& control) override { Call(control); }
    void Visit(BoxView& control) override { Call(control); }
    void Visit(Grid& control) override { Call(control); }
    void Visit(StackLayout& control) override { Call(control); }
    void Visit(AbsoluteLayout& control) override { Call(control); }
    void Visit(ContentView& control) override { Call(control); }
    void Visit(ScrollView& control) override { Call(control); }
    void Visit(ContentPage& control) override { Call(control); }
    void Visit(NavigationPage& control) override { Call(control); }

    R Result() {
        if constexpr (!std::is_void_v<R>)
            return std::move(*result_);
    }

private:
    template <class T>
    void Call(T& control) {
        ControlRef<Const, T> ref = control;
        if constexpr (std::is_void_v<R>)
            fn_(ref);
        else
            result_.emplace(fn_(ref));
    }

    F& fn_;
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> result_{};
};

} // namespace Detail

// Calls fn with the element as its concrete control type and returns what fn returns (every overload must
// return the same type, the one for Label decides). fn must take every control type: a missing one is a
// compile error, not a silent default.
template <class F>
decltype(auto) VisitControl(VisualElement& element, F&& fn);
template <class F>
decltype(auto) VisitControl(const VisualElement& element, F&& fn);

} // namespace Platform::Forms

// Every control, so that a visitor may take several of them through a base class (View&, Page&).
#include "platform/forms/AbsoluteLayout.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Button.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Entry.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/Picker.h"
#include "platform/forms/ScrollView.h"
#include "platform/forms/StackLayout.h"

namespace Platform::Forms {

template <class F>
decltype(auto) VisitControl(VisualElement& element, F&& fn) {
    static_assert(Detail::HandlesEveryControl<std::remove_reference_t<F>, false>,
                  "a control visitor must handle every control type");
    using R = std::invoke_result_t<std::remove_reference_t<F>&, Label&>;
    Detail::FunctionVisitor<std::remove_reference_t<F>, false, R> visitor(fn);
    element.Accept(visitor);
    return visitor.Result();
}

template <class F>
decltype(auto) VisitControl(const VisualElement& element, F&& fn) {
    static_assert(Detail::HandlesEveryControl<std::remove_reference_t<F>, true>,
                  "a control visitor must handle every control type");
    using R = std::invoke_result_t<std::remove_reference_t<F>&, const Label&>;
    Detail::FunctionVisitor<std::remove_reference_t<F>, true, R> visitor(fn);
    // NOTE: Accept is not const so that one visitor interface serves readers and writers; the const overload
    // hands fn only const references.
    const_cast<VisualElement&>(element).Accept(visitor);
    return visitor.Result();
}

} // namespace Platform::Forms
