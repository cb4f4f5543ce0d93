/*
 * Collects converted setters and writes them to an object as style values, which UnApplyFrom later
 * clears property by property. Setters hold plain pointers, so each property must outlive the
 * style.
 */
#include "platform/forms/Style.h"

#include "platform/forms/BindableObject.h"

namespace Platform::Forms {

Style::Style(std::string targetTypeName, TypeCheck isTarget)
    : targetTypeName_(std::move(targetTypeName)), isTarget_(std::move(isTarget)) {}

Style& Style::Add(const BindableProperty& property, Value value) {
    setters_.push_back(Setter{&property, property.Convert(value)});
    return *this;
}

void Style::ApplyTo(BindableObject& object) const {
    // Checked before the first setter, so a mismatched object is rejected with none applied.
    if (!CanApplyTo(object))
        throw ValueTypeError("a style for " + targetTypeName_ + " cannot be applied to " + object.ToString());
    for (const auto& setter : setters_)
        object.ApplyStyleValue(*setter.Property, setter.Value);
}

void Style::UnApplyFrom(BindableObject& object) const {
    for (const auto& setter : setters_)
        object.ClearStyleValue(*setter.Property);
}

} // namespace Platform::Forms
