#include "platform/forms/Value.h"

#include "platform/core/Culture.h"
#include "platform/core/Decimal.h"

#include "platform/forms/FormatError.h"
#include "platform/forms/TextParsing.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <variant>

namespace Platform::Forms {

std::string TypeName(const std::type_info& type) {
    if (type == typeid(std::string))
        return "std::string";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !name)
        return type.name();
    return name.get();
}

bool Value::IsNull() const { return !holder_ || holder_->IsNull(); }

const std::type_info& Value::Type() const { return holder_ ? holder_->Type() : typeid(void); }

std::string Value::TypeName() const { return holder_ ? Platform::Forms::TypeName(holder_->Type()) : "nothing"; }

std::string Value::ToText() const { return holder_ ? holder_->ToText() : std::string(); }

std::string Value::Format(std::string_view format) const { return holder_ ? holder_->Format(format) : std::string(); }

BindableObject* Value::AsObject() const { return holder_ ? holder_->Object() : nullptr; }

std::shared_ptr<BindableObject> Value::AsSharedObject() const { return holder_ ? holder_->SharedObject() : nullptr; }

std::optional<Value> Value::Member(std::string_view name) const {
    if (!holder_)
        return Value();
    return holder_->Member(name);
}

bool operator==(const Value& a, const Value& b) {
    if (a.holder_ == b.holder_)
        return true;
    if (!a.holder_ || !b.holder_)
        return false;
    return a.holder_->Equals(*b.holder_);
}

namespace Detail {
namespace {

// The standard numeric format texts the element model knows for plain numbers: "G" (shortest), "D<n>"
// (integers, at least n digits), "F<n>" (n decimals), "N<n>" (n decimals and group separators) and "X<n>"
// (hexadecimal). Without n, F and N use 2 decimals.
struct NumberFormat {
    char kind;
    int digits; // -1 when not given
};

NumberFormat ParseFormat(std::string_view format) {
    if (format.empty())
        return {'G', -1};
    char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(format.front())));
    auto rest = format.substr(1);
    int digits = -1;
    if (!rest.empty()) {
        digits = TextParsing::ParseInt(rest, "a number format");
        if (digits < 0 || digits > 28)
            throw FormatError("'" + std::string(format) + "' is not a number format");
    }
    if (kind != 'G' && kind != 'D' && kind != 'F' && kind != 'N' && kind != 'X')
        throw FormatError("'" + std::string(format) + "' is not a number format");
    return {kind, digits};
}

// Digits with '.' as separator, in the current culture's separators, grouped when asked.
std::string Localize(const std::string& digits, bool grouped) {
    auto culture = Culture::Current();
    auto start = digits.front() == '-' ? 1u : 0u;
    auto point = digits.find('.');
    auto end = point == std::string::npos ? digits.size() : point;
    std::string integer = digits.substr(start, end - start);
    if (grouped && culture->GroupSize > 0) {
        auto group = static_cast<std::size_t>(culture->GroupSize);
        for (auto i = integer.size(); i > group; i -= group)
            integer.insert(i - group, culture->GroupSeparator);
    }
    std::string text = start ? culture->NegativeSign : std::string();
    text += integer;
    if (point != std::string::npos)
        text += culture->DecimalSeparator + digits.substr(point + 1);
    return text;
}

std::string Fixed(double value, int decimals) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // A value that rounds to zero shows no sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

} // namespace

std::string DoubleToText(double value) { return TextParsing::FormatDouble(value); }

std::optional<Value> RecordMember(const Json::RecordRef& record, std::string_view name) {
    if (!record.Record || !record.Table)
        return Value();
    const auto* field = record.Table->Find(name);
    if (!field)
        return std::nullopt;
    return std::visit(
        [](auto&& member) -> Value {
            if constexpr (std::is_same_v<std::decay_t<decltype(member)>, std::monostate>)
                return Value();
            else
                return Value(std::move(member));
        },
        field->Get(record.Record));
}

std::string FormatNumber(std::int64_t value, std::string_view format) {
    auto [kind, digits] = ParseFormat(format);
    switch (kind) {
    case 'D': {
        auto text = std::to_string(value < 0 ? -(value + 1) + 1ull : static_cast<unsigned long long>(value));
        if (digits > 0 && static_cast<int>(text.size()) < digits)
            text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
        return value < 0 ? "-" + text : text;
    }
    case 'X': {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%0*llX", digits < 0 ? 1 : digits, static_cast<unsigned long long>(value));
        return buffer;
    }
    case 'F':
    case 'N':
        // Through the exact decimal, which formats with the current culture.
        return Decimal(value).ToString(format);
    default:
        return std::to_string(value);
    }
}

std::string FormatNumber(double value, std::string_view format) {
    auto [kind, digits] = ParseFormat(format);
    switch (kind) {
    case 'F':
        return Localize(Fixed(value, digits < 0 ? Culture::Current()->DecimalDigits : digits), false);
    case 'N':
        return Localize(Fixed(value, digits < 0 ? Culture::Current()->DecimalDigits : digits), true);
    case 'D':
    case 'X':
        throw FormatError("'" + std::string(format) + "' is only for whole numbers");
    default:
        return DoubleToText(value);
    }
}

} // namespace Detail
} // namespace Platform::Forms
