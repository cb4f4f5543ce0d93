#include "platform/forms/BindableProperty.h"

#include <cmath>
#include <cstdint>

namespace Platform::Forms {

BindableProperty::BindableProperty(std::string name, std::string declaringType, const std::type_info& type,
                                   Value defaultValue, BindingMode mode, bool attached, Callbacks callbacks,
                                   TypeOps ops)
    : name_(std::move(name)),
      declaringType_(std::move(declaringType)),
      returnType_(&type),
      defaultValue_(std::move(defaultValue)),
      defaultBindingMode_(mode == BindingMode::Default ? BindingMode::OneWay : mode),
      attached_(attached),
      callbacks_(std::move(callbacks)),
      ops_(std::move(ops)) {}

std::string BindableProperty::ReturnTypeName() const {
    if (*returnType_ == typeid(Value))
        return "any value";
    return TypeName(*returnType_);
}

Value BindableProperty::Convert(const Value& value) const {
    if (auto converted = ops_.convert(value))
        return std::move(*converted);
    throw ValueTypeError("property '" + declaringType_ + "." + name_ + "' takes " + ReturnTypeName() + ", not " +
                         value.TypeName());
}

Value BindableProperty::ConvertFromText(std::string_view text, const BindableObject* target) const {
    try {
        if (callbacks_.FromText)
            return Convert(callbacks_.FromText(text, target));
        return ops_.fromText(text);
    } catch (const FormatError& error) {
        throw FormatError("property '" + declaringType_ + "." + name_ + "': " + error.what());
    }
}

const BindableProperty* BindableProperty::FindByName(std::span<const BindableProperty* const> properties,
                                                     std::string_view name) {
    for (const auto* property : properties) {
        if (property->Name() == name)
            return property;
    }
    return nullptr;
}

std::optional<double> BindableProperty::AsNumber(const Value& value) {
    if (auto* v = value.TryGet<int>())
        return *v;
    if (auto* v = value.TryGet<double>())
        return *v;
    if (auto* v = value.TryGet<long>())
        return static_cast<double>(*v);
    if (auto* v = value.TryGet<long long>())
        return static_cast<double>(*v);
    if (auto* v = value.TryGet<unsigned>())
        return *v;
    if (auto* v = value.TryGet<unsigned long>())
        return static_cast<double>(*v);
    if (auto* v = value.TryGet<float>())
        return *v;
    if (auto* v = value.TryGet<short>())
        return *v;
    return std::nullopt;
}

bool BindableProperty::FitsExactly(double number, double low, double high) {
    return std::trunc(number) == number && number >= low && number <= high;
}

} // namespace Platform::Forms
