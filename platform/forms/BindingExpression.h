#pragma once

#include "platform/forms/Binding.h"
#include "platform/forms/Event.h"
#include "platform/forms/Forward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Forms {

// A binding at work on one property of one element: it reads the path from the source, keeps listening to
// the PropertyChanged events of the bindable objects along the path (so that a change of any segment
// refreshes the target), and in the two-way modes writes changes of the target back to the source.
class BindingExpression {
public:
    BindingExpression(BindableObject& target, const BindableProperty& property, Binding binding);
    ~BindingExpression();
    BindingExpression(const BindingExpression&) = delete;
    BindingExpression& operator=(const BindingExpression&) = delete;

    const Binding& GetBinding() const { return binding_; }
    BindingMode Mode() const { return static_cast<BindingMode>(mode_); }

    // Reads the source again and updates the target (for the modes that do).
    void Apply();
    // The target's value changed (not by this binding): pass it on to the source in the two-way modes.
    void OnTargetChanged();
    bool IsUpdatingTarget() const { return updatingTarget_; }

private:
    // The bindings of one object are a list through their expressions: most bound objects have one
    // binding, which then costs no list of its own.
    friend class BindableObject;

    struct Resolved {
        bool found = true;
        Value value;
        BindableObject* lastObject = nullptr; // owner of the last segment, when it is a bindable object
    };

    Resolved Resolve(bool subscribe);
    void UpdateTarget(const Resolved& resolved);
    Value ConvertForTarget(const Value& value) const;
    // The path's segment of that index, without its blanks.
    std::string_view Segment(std::size_t index) const;

    BindableObject& target_;
    const BindableProperty& property_;
    Binding binding_;
    std::uint8_t mode_; // a BindingMode, in a byte so that the flags and the count share one word with it
    bool updatingTarget_ = false;
    bool updatingSource_ = false;
    // The path's segments are read from binding_.Path when needed, not kept as a list: a list row holds
    // several bindings of a path or two each, where a list would cost an allocation for each.
    std::uint32_t segmentCount_;
    std::vector<ScopedSubscription> subscriptions_;
    std::unique_ptr<BindingExpression> next_; // the object's next binding, in the order they were made
};

} // namespace Platform::Forms
