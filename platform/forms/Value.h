#pragma once

#include "platform/forms/Forward.h"
#include "platform/json/FieldTable.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Platform::Forms {

// The readable name of a type ("Platform::Forms::Label"), as a page's text form and error messages show it.
std::string TypeName(const std::type_info& type);

// Asking a value for a type it does not hold.
class ValueTypeError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A non-owning reference to an element, for the places where an element refers to itself or an ancestor:
// a view whose binding context is the view itself. Owning it would make the element keep itself alive.
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(BindableObject& object) : object_(&object) {}
    BindableObject* Get() const { return object_; }
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;

private:
    BindableObject* object_ = nullptr;
};

namespace Detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// What a Value stores for a T: texts of any spelling become std::string.
template <class T>
struct StoredType {
    using Type = std::decay_t<T>;
};
template <class T>
    requires std::is_convertible_v<T, std::string_view>
struct StoredType<T> {
    using Type = std::string;
};

class ValueHolder;

} // namespace Detail

// A value of any type, as a bindable property, a binding, a style setter or a resource holds it. Copies
// share one immutable stored value, so a default value created once is the same object for every element
// that keeps it. An empty Value is "nothing" (null).
class Value {
public:
    Value() = default;

    template <class T>
        requires(!std::same_as<std::remove_cvref_t<T>, Value>)
    Value(T&& value); // NOLINT: implicit, so SetValue(property, 5) reads naturally

    bool HasValue() const { return holder_ != nullptr; }
    // Empty, an empty optional or a null pointer.
    bool IsNull() const;

    // typeid(void) when empty.
    const std::type_info& Type() const;
    std::string TypeName() const;

    template <class T>
    bool Is() const {
        return holder_ && Type() == typeid(T);
    }
    // The stored value; ValueTypeError when the value holds another type (or nothing).
    template <class T>
    const T& Get() const;
    template <class T>
    const T* TryGet() const;

    // The text form a label shows for the value: texts as they are, numbers in their shortest form, true and
    // false as "True" and "False", nothing as "". Types with a ToString() member use it.
    std::string ToText() const;
    // The value formatted with a format text ("N2", "dd.MM.yyyy"); types with a ToString(format) member use it.
    std::string Format(std::string_view format) const;

    // The element the value holds or refers to (a shared_ptr to an element, an ObjectRef), or null.
    BindableObject* AsObject() const;
    std::shared_ptr<BindableObject> AsSharedObject() const;

    // A member of the record the value holds, by name: nothing when the record has no such member, an empty
    // Value when the member (or the record) is null.
    std::optional<Value> Member(std::string_view name) const;

    // Same type and equal (types without == are equal only to the very same stored value).
    friend bool operator==(const Value& a, const Value& b);

private:
    std::shared_ptr<const Detail::ValueHolder> holder_;
};

// How the element model treats a value type. Specialize it for a type whose text form, format or members
// need more than the defaults.
template <class T>
struct ValueTraits {
    static std::string ToText(const T& value);
    static std::string Format(const T& value, std::string_view format);
    static std::optional<Value> Member(const T& value, std::string_view name);
};

namespace Detail {

class ValueHolder {
public:
    virtual ~ValueHolder() = default;
    virtual const std::type_info& Type() const = 0;
    virtual bool Equals(const ValueHolder& other) const = 0;
    virtual bool IsNull() const = 0;
    virtual std::string ToText() const = 0;
    virtual std::string Format(std::string_view format) const = 0;
    virtual BindableObject* Object() const = 0;
    virtual std::shared_ptr<BindableObject> SharedObject() const = 0;
    virtual std::optional<Value> Member(std::string_view name) const = 0;
};

std::string FormatNumber(std::int64_t value, std::string_view format);
// A member of a record by its field table's name: nothing when there is no such member.
std::optional<Value> RecordMember(const Json::RecordRef& record, std::string_view name);
std::string FormatNumber(double value, std::string_view format);
std::string DoubleToText(double value);

template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept HasFormattedToString = requires(const T& value, std::string_view format) {
    { value.ToString(format) } -> std::convertible_to<std::string>;
};
template <class T>
concept HasFreeToString = requires(const T& value) {
    { ToString(value) } -> std::convertible_to<std::string>;
};

template <class T>
class Holder final : public ValueHolder {
public:
    template <class U>
    explicit Holder(U&& value) : value_(std::forward<U>(value)) {}

    const T& Stored() const { return value_; }

    const std::type_info& Type() const override { return typeid(T); }

    bool Equals(const ValueHolder& other) const override {
        if (other.Type() != typeid(T))
            return false;
        if constexpr (std::equality_comparable<T>)
            return value_ == static_cast<const Holder&>(other).value_;
        else
            return this == &other;
    }

    bool IsNull() const override {
        if constexpr (IsOptional<T>::value)
            return !value_.has_value();
        else if constexpr (IsSharedPtr<T>::value || std::is_pointer_v<T> || std::is_null_pointer_v<T>)
            return value_ == nullptr;
        else if constexpr (std::same_as<T, ObjectRef>)
            return value_.Get() == nullptr;
        else
            return false;
    }

    std::string ToText() const override { return ValueTraits<T>::ToText(value_); }
    std::string Format(std::string_view format) const override { return ValueTraits<T>::Format(value_, format); }

    BindableObject* Object() const override {
        if constexpr (std::same_as<T, ObjectRef>)
            return value_.Get();
        else if constexpr (IsSharedPtr<T>::value) {
            if constexpr (std::is_base_of_v<BindableObject, typename T::element_type>)
                return value_.get();
        }
        return nullptr;
    }

    std::shared_ptr<BindableObject> SharedObject() const override {
        if constexpr (IsSharedPtr<T>::value) {
            if constexpr (std::is_base_of_v<BindableObject, typename T::element_type>)
                return std::const_pointer_cast<BindableObject>(std::static_pointer_cast<const BindableObject>(value_));
        }
        return nullptr;
    }

    std::optional<Value> Member(std::string_view name) const override { return ValueTraits<T>::Member(value_, name); }

private:
    T value_;
};

} // namespace Detail

template <class T>
    requires(!std::same_as<std::remove_cvref_t<T>, Value>)
Value::Value(T&& value) {
    using Stored = typename Detail::StoredType<T>::Type;
    // Small whole numbers (grid rows and columns, spans) are set on every element of a tree: stored values never
    // change, so they share one holder each instead of making a new one every time.
    if constexpr (std::is_same_v<Stored, int>) {
        constexpr int Shared = 16;
        if (value >= 0 && value < Shared) {
            static const auto holders = [] {
                std::array<std::shared_ptr<const Detail::ValueHolder>, Shared> made;
                for (int i = 0; i < Shared; ++i)
                    made[static_cast<std::size_t>(i)] = std::make_shared<Detail::Holder<int>>(i);
                return made;
            }();
            holder_ = holders[static_cast<std::size_t>(value)];
            return;
        }
    }
    // Plain values (frames, margins, colours, sizes, flags) repeat across a tree: the frames of a list row's
    // elements lie in the row's own coordinates, so every row gives the same ones. The last few made on this
    // thread are kept and shared when the same bytes come again; equal bytes are the same value, while == would
    // take 0.0 for -0.0. Only types with ==: a value of a type without it equals only itself, so two made alike
    // must stay two.
    if constexpr (std::is_trivially_copyable_v<Stored> && std::equality_comparable<Stored> && sizeof(Stored) <= 32 &&
                  !std::is_pointer_v<Stored>) {
        constexpr std::size_t Kept = 16;
        static thread_local std::array<std::shared_ptr<const Detail::Holder<Stored>>, Kept> recent;
        static thread_local std::size_t next = 0;
        const Stored stored(std::forward<T>(value));
        for (const auto& kept : recent) {
            if (kept && std::memcmp(&kept->Stored(), &stored, sizeof(Stored)) == 0) {
                holder_ = kept;
                return;
            }
        }
        auto made = std::make_shared<const Detail::Holder<Stored>>(stored);
        recent[next] = made;
        next = (next + 1) % Kept;
        holder_ = std::move(made);
        return;
    }
    holder_ = std::make_shared<Detail::Holder<Stored>>(std::forward<T>(value));
}

template <class T>
const T* Value::TryGet() const {
    if (!Is<T>())
        return nullptr;
    return &static_cast<const Detail::Holder<T>&>(*holder_).Stored();
}

template <class T>
const T& Value::Get() const {
    if (auto* stored = TryGet<T>())
        return *stored;
    throw ValueTypeError("the value holds " + TypeName() + ", not " + Platform::Forms::TypeName(typeid(T)));
}

template <class T>
std::string ValueTraits<T>::ToText(const T& value) {
    if constexpr (std::same_as<T, std::string>)
        return value;
    else if constexpr (std::same_as<T, bool>)
        return value ? "True" : "False";
    else if constexpr (std::is_integral_v<T>)
        return std::to_string(value);
    else if constexpr (std::is_floating_point_v<T>)
        return Detail::DoubleToText(static_cast<double>(value));
    else if constexpr (Detail::IsOptional<T>::value) {
        if (!value)
            return {};
        return ValueTraits<typename T::value_type>::ToText(*value);
    } else if constexpr (Detail::IsSharedPtr<T>::value) {
        if constexpr (std::is_base_of_v<BindableObject, typename T::element_type> || std::is_void_v<typename T::element_type>)
            return {};
        else {
            if (!value)
                return {};
            return ValueTraits<std::remove_const_t<typename T::element_type>>::ToText(*value);
        }
    } else if constexpr (Detail::HasToString<T>)
        return value.ToString();
    else if constexpr (Detail::HasFreeToString<T>)
        return ToString(value);
    else
        return {};
}

template <class T>
std::string ValueTraits<T>::Format(const T& value, std::string_view format) {
    if (format.empty())
        return ToText(value);
    if constexpr (std::is_integral_v<T> && !std::same_as<T, bool>)
        return Detail::FormatNumber(static_cast<std::int64_t>(value), format);
    else if constexpr (std::is_floating_point_v<T>)
        return Detail::FormatNumber(static_cast<double>(value), format);
    else if constexpr (Detail::IsOptional<T>::value) {
        if (!value)
            return {};
        return ValueTraits<typename T::value_type>::Format(*value, format);
    } else if constexpr (Detail::HasFormattedToString<T>)
        return value.ToString(format);
    else
        return ToText(value);
}

template <class T>
std::optional<Value> ValueTraits<T>::Member(const T& value, std::string_view name) {
    if constexpr (Detail::IsOptional<T>::value) {
        if (!value)
            return Value();
        return ValueTraits<typename T::value_type>::Member(*value, name);
    } else if constexpr (Detail::IsSharedPtr<T>::value) {
        using Pointee = typename T::element_type;
        if constexpr (!std::is_void_v<Pointee> && !std::is_base_of_v<BindableObject, Pointee>) {
            if (!value)
                return Value();
            return ValueTraits<std::remove_const_t<Pointee>>::Member(*value, name);
        } else {
            return std::nullopt;
        }
    } else if constexpr (Json::HasFieldTable<T>) {
        return Detail::RecordMember(Json::RefTo(const_cast<T&>(value)), name);
    } else {
        (void)value;
        (void)name;
        return std::nullopt;
    }
}

// A record reached through a path ("Item.Parent"): it points into the record that holds it.
template <>
struct ValueTraits<Json::RecordRef> {
    static std::string ToText(const Json::RecordRef&) { return {}; }
    static std::string Format(const Json::RecordRef&, std::string_view) { return {}; }
    static std::optional<Value> Member(const Json::RecordRef& record, std::string_view name) {
        return Detail::RecordMember(record, name);
    }
};

template <>
struct ValueTraits<Json::ListRef> {
    static std::string ToText(const Json::ListRef&) { return {}; }
    static std::string Format(const Json::ListRef&, std::string_view) { return {}; }
    static std::optional<Value> Member(const Json::ListRef&, std::string_view) { return std::nullopt; }
};

} // namespace Platform::Forms
