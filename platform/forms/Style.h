#pragma once

#include "platform/forms/BindableProperty.h"
#include "platform/forms/Forward.h"
#include "platform/forms/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Platform::Forms {

// One property value of a style.
struct Setter {
    const BindableProperty* Property;
    Forms::Value Value;
};

// A list of property values for elements of one type, applied in order when the style is set on an element.
// A value set on the element itself wins over the style's, whenever it was set. Setting another style takes
// the old style's values away first. Build a style completely before elements use it; it is shared.
class Style {
public:
    using TypeCheck = std::function<bool(const BindableObject&)>;

    // targetTypeName names the type in messages and markup; isTarget tells whether an element is of it.
    Style(std::string targetTypeName, TypeCheck isTarget);

    template <class T>
    static std::shared_ptr<Style> For(std::string targetTypeName) {
        return std::make_shared<Style>(std::move(targetTypeName),
                                       [](const BindableObject& object) { return dynamic_cast<const T*>(&object) != nullptr; });
    }

    const std::string& TargetTypeName() const { return targetTypeName_; }
    bool CanApplyTo(const BindableObject& object) const { return isTarget_(object); }

    // Converts the value to the property's type now (BindableProperty::Convert), so a wrong value fails while
    // the style is built, not when an element uses it. Returns the style for chaining.
    Style& Add(const BindableProperty& property, Value value);
    const std::vector<Setter>& Setters() const { return setters_; }

    // Throws ValueTypeError when the element is not of the target type.
    void ApplyTo(BindableObject& object) const;
    void UnApplyFrom(BindableObject& object) const;

private:
    std::string targetTypeName_;
    TypeCheck isTarget_;
    std::vector<Setter> setters_;
};

} // namespace Platform::Forms
