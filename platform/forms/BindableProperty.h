#pragma once

#include "platform/forms/Device.h"
#include "platform/forms/Enums.h"
#include "platform/forms/Forward.h"
#include "platform/forms/TextConversion.h"
#include "platform/forms/Value.h"

#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Platform::Forms {

// A property that elements hold values of, raises PropertyChanged for, and that bindings, styles and markup
// address by its registered name. A class creates each of its properties once, in a function that keeps it
// for the program's life:
//
//     const BindableProperty& Label::TextProperty() {
//         static const auto property = BindableProperty::Create<std::string>("Text", "Label", std::string());
//         return *property;
//     }
//
// A class that needs a property per instance keeps the shared_ptr that Create returns.
class BindableProperty {
public:
    using ValidateCallback = std::function<bool(BindableObject& object, const Value& value)>;
    using CoerceCallback = std::function<Value(BindableObject& object, const Value& value)>;
    using ChangedCallback = std::function<void(BindableObject& object, const Value& oldValue, const Value& newValue)>;
    // Reads a value of the property's type from markup text; the target is the element being loaded.
    using TextConverter = std::function<Value(std::string_view text, const BindableObject* target)>;

    // All optional; the app's own properties use none of them.
    struct Callbacks {
        ValidateCallback ValidateValue;
        CoerceCallback CoerceValue;
        ChangedCallback PropertyChanged;
        TextConverter FromText;
    };

    // T is the property's type; Value makes a property that takes any value (the binding context).
    template <class T>
    static std::shared_ptr<const BindableProperty> Create(std::string name, std::string declaringType, T defaultValue,
                                                          BindingMode defaultBindingMode = BindingMode::OneWay,
                                                          Callbacks callbacks = {});

    // A property that one type defines and other elements carry (Grid.Row on a grid's child).
    template <class T>
    static std::shared_ptr<const BindableProperty> CreateAttached(std::string name, std::string declaringType,
                                                                  T defaultValue,
                                                                  BindingMode defaultBindingMode = BindingMode::OneWay,
                                                                  Callbacks callbacks = {});

    BindableProperty(const BindableProperty&) = delete;
    BindableProperty& operator=(const BindableProperty&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& DeclaringType() const { return declaringType_; }
    const std::type_info& ReturnType() const { return *returnType_; }
    std::string ReturnTypeName() const;
    const Value& DefaultValue() const { return defaultValue_; }
    BindingMode DefaultBindingMode() const { return defaultBindingMode_; }
    bool IsAttached() const { return attached_; }

    // The value as the property's type: the same type as it is; numbers across number types (a whole number
    // only when it fits exactly); a T for an optional T; an element for an element pointer of a base type; a
    // per-platform value resolved for the running platform; nothing for a text, optional or pointer property.
    // Throws ValueTypeError naming the property otherwise.
    Value Convert(const Value& value) const;

    // The value that markup text stands for. Throws FormatError naming the property.
    Value ConvertFromText(std::string_view text, const BindableObject* target = nullptr) const;

    // The property of that registered name among a class's properties, or null.
    static const BindableProperty* FindByName(std::span<const BindableProperty* const> properties,
                                              std::string_view name);

private:
    friend class BindableObject;

    struct TypeOps {
        // Returns an empty optional when it cannot convert.
        std::function<std::optional<Value>(const Value&)> convert;
        std::function<Value(std::string_view)> fromText;
    };

    BindableProperty(std::string name, std::string declaringType, const std::type_info& type, Value defaultValue,
                     BindingMode mode, bool attached, Callbacks callbacks, TypeOps ops);

    template <class T>
    static TypeOps MakeTypeOps();
    template <class T>
    static std::shared_ptr<const BindableProperty> Make(std::string name, std::string declaringType, T defaultValue,
                                                        BindingMode mode, bool attached, Callbacks callbacks);

    // Shared parts of conversion, in BindableProperty.cpp.
    static std::optional<double> AsNumber(const Value& value);
    static bool FitsExactly(double number, double low, double high);

    std::string name_;
    std::string declaringType_;
    const std::type_info* returnType_;
    Value defaultValue_;
    BindingMode defaultBindingMode_;
    bool attached_;
    Callbacks callbacks_;
    TypeOps ops_;
};

template <class T>
BindableProperty::TypeOps BindableProperty::MakeTypeOps() {
    TypeOps ops;
    ops.convert = [](const Value& value) -> std::optional<Value> {
        if constexpr (std::same_as<T, Value>) {
            return value;
        } else {
            if (value.Is<T>())
                return value;
            if (auto* perPlatform = value.TryGet<OnPlatform<T>>())
                return Value(perPlatform->Resolve());
            if (value.IsNull() && !value.HasValue()) {
                if constexpr (Detail::IsOptional<T>::value || Detail::IsSharedPtr<T>::value ||
                              std::same_as<T, std::string> || std::same_as<T, ObjectRef>)
                    return Value(T{});
                return std::nullopt;
            }
            if constexpr (std::is_arithmetic_v<T> && !std::same_as<T, bool>) {
                auto number = AsNumber(value);
                if (!number)
                    return std::nullopt;
                if constexpr (std::is_integral_v<T>) {
                    if (!FitsExactly(*number, static_cast<double>(std::numeric_limits<T>::lowest()),
                                     static_cast<double>(std::numeric_limits<T>::max())))
                        return std::nullopt;
                }
                return Value(static_cast<T>(*number));
            } else if constexpr (Detail::IsOptional<T>::value) {
                using Inner = typename T::value_type;
                if (auto* inner = value.TryGet<Inner>())
                    return Value(T(*inner));
                if (value.IsNull())
                    return Value(T{});
                return std::nullopt;
            } else if constexpr (Detail::IsSharedPtr<T>::value) {
                using Pointee = typename T::element_type;
                if constexpr (std::is_base_of_v<BindableObject, Pointee>) {
                    if (value.IsNull())
                        return Value(T{});
                    if (auto object = std::dynamic_pointer_cast<Pointee>(value.AsSharedObject()))
                        return Value(T(std::move(object)));
                }
                return std::nullopt;
            } else {
                return std::nullopt;
            }
        }
    };
    ops.fromText = [](std::string_view text) -> Value {
        if constexpr (std::same_as<T, Value>)
            return Value(std::string(text));
        else
            return Value(TextConversion<T>::FromText(text));
    };
    return ops;
}

template <class T>
std::shared_ptr<const BindableProperty> BindableProperty::Make(std::string name, std::string declaringType,
                                                               T defaultValue, BindingMode mode, bool attached,
                                                               Callbacks callbacks) {
    Value stored;
    if constexpr (std::same_as<T, Value>)
        stored = std::move(defaultValue);
    else
        stored = Value(std::move(defaultValue));
    return std::shared_ptr<const BindableProperty>(new BindableProperty(std::move(name), std::move(declaringType),
                                                                        typeid(T), std::move(stored), mode, attached,
                                                                        std::move(callbacks), MakeTypeOps<T>()));
}

template <class T>
std::shared_ptr<const BindableProperty> BindableProperty::Create(std::string name, std::string declaringType,
                                                                 T defaultValue, BindingMode defaultBindingMode,
                                                                 Callbacks callbacks) {
    return Make<T>(std::move(name), std::move(declaringType), std::move(defaultValue), defaultBindingMode, false,
                   std::move(callbacks));
}

template <class T>
std::shared_ptr<const BindableProperty> BindableProperty::CreateAttached(std::string name, std::string declaringType,
                                                                         T defaultValue,
                                                                         BindingMode defaultBindingMode,
                                                                         Callbacks callbacks) {
    return Make<T>(std::move(name), std::move(declaringType), std::move(defaultValue), defaultBindingMode, true,
                   std::move(callbacks));
}

} // namespace Platform::Forms
