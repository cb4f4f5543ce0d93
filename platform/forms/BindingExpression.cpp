#include "platform/forms/BindingExpression.h"

#include "platform/core/Log.h"
#include "platform/forms/BindableObject.h"
#include "platform/forms/FormatError.h"
#include "platform/forms/TextParsing.h"

#include <algorithm>
#include <cstdint>

namespace Platform::Forms {
namespace {

// The path without its blanks; empty for the binding context itself ("" or ".").
std::string_view TrimmedPath(std::string_view path) {
    auto trimmed = TextParsing::Trim(path);
    return trimmed == "." ? std::string_view() : trimmed;
}

std::uint32_t SegmentCount(std::string_view path) {
    auto trimmed = TrimmedPath(path);
    return trimmed.empty() ? 0 : static_cast<std::uint32_t>(std::count(trimmed.begin(), trimmed.end(), '.') + 1);
}

// A path segment in quotes, for a problem's message.
std::string QuotedSegment(std::string_view segment) {
    std::string quoted;
    quoted.reserve(segment.size() + 2);
    quoted += '\'';
    quoted += segment;
    quoted += '\'';
    return quoted;
}

void LogBindingProblem(const BindableObject& target, const BindableProperty& property, const std::string& problem) {
    Log::WriteLine("Binding: " + problem + " (target property '" + property.Name() + "' of " + target.ToString() +
                   ")");
}

} // namespace

std::string FormatComposite(std::string_view format, const Value& value) {
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            text += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            text += '}';
            ++i;
            continue;
        }
        if (c == '}')
            throw FormatError("format text '" + std::string(format) + "' has an unmatched '}'");
        if (c != '{') {
            text += c;
            continue;
        }
        auto close = format.find('}', i);
        if (close == std::string_view::npos)
            throw FormatError("format text '" + std::string(format) + "' has an unmatched '{'");
        auto item = format.substr(i + 1, close - i - 1);
        auto colon = item.find(':');
        auto index = TextParsing::Trim(item.substr(0, colon));
        if (index != "0")
            throw FormatError("format text '" + std::string(format) + "' refers to a value other than {0}");
        text += colon == std::string_view::npos ? value.ToText() : value.Format(item.substr(colon + 1));
        i = close;
    }
    return text;
}

BindingExpression::BindingExpression(BindableObject& target, const BindableProperty& property, Binding binding)
    : target_(target),
      property_(property),
      binding_(std::move(binding)),
      mode_(static_cast<std::uint8_t>(binding_.Mode == BindingMode::Default ? property.DefaultBindingMode()
                                                                              : binding_.Mode)),
      segmentCount_(SegmentCount(binding_.Path)) {}

std::string_view BindingExpression::Segment(std::size_t index) const {
    auto rest = TrimmedPath(binding_.Path);
    for (; index > 0; --index)
        rest.remove_prefix(rest.find('.') + 1);
    return TextParsing::Trim(rest.substr(0, rest.find('.')));
}

BindingExpression::~BindingExpression() = default;

BindingExpression::Resolved BindingExpression::Resolve(bool subscribe) {
    if (subscribe)
        subscriptions_.clear();
    Resolved resolved;
    resolved.value = binding_.Source ? *binding_.Source : target_.BindingContext();
    for (std::size_t i = 0; i < segmentCount_; ++i) {
        const auto name = Segment(i);
        auto* object = resolved.value.AsObject();
        if (object) {
            if (subscribe && Mode() != BindingMode::OneTime) {
                // The segment by its index: a handler of two words needs no allocation of its own, and a list
                // row subscribes several.
                subscriptions_.emplace_back(object->PropertyChanged.Subscribe(
                    [this, i](BindableObject&, const PropertyChangedEventArgs& args) {
                        if (args.PropertyName == Segment(i) && !updatingSource_)
                            Apply();
                    }));
            }
            resolved.lastObject = i + 1 == segmentCount_ ? object : nullptr;
            auto member = object->ReadMember(name);
            if (!member) {
                LogBindingProblem(target_, property_, QuotedSegment(name) + " not found on " + object->ToString());
                return {false, Value(), nullptr};
            }
            resolved.value = std::move(*member);
            continue;
        }
        resolved.lastObject = nullptr;
        if (resolved.value.IsNull())
            return {true, Value(), nullptr};
        auto member = resolved.value.Member(name);
        if (!member) {
            LogBindingProblem(target_, property_, QuotedSegment(name) + " not found on " + resolved.value.TypeName());
            return {false, Value(), nullptr};
        }
        resolved.value = std::move(*member);
    }
    return resolved;
}

void BindingExpression::Apply() {
    auto resolved = Resolve(true);
    if (Mode() == BindingMode::OneWayToSource) {
        OnTargetChanged();
        return;
    }
    UpdateTarget(resolved);
}

Value BindingExpression::ConvertForTarget(const Value& value) const {
    if (!binding_.StringFormat.empty() && !value.IsNull()) {
        auto text = FormatComposite(binding_.StringFormat, value);
        if (property_.ReturnType() == typeid(std::string) || property_.ReturnType() == typeid(Value))
            return text;
        return property_.ConvertFromText(text, &target_);
    }
    if (value.IsNull())
        return property_.DefaultValue();
    try {
        return property_.Convert(value);
    } catch (const ValueTypeError&) {
        if (property_.ReturnType() == typeid(std::string))
            return value.ToText();
        if (auto* text = value.TryGet<std::string>())
            return property_.ConvertFromText(*text, &target_);
        throw;
    }
}

void BindingExpression::UpdateTarget(const Resolved& resolved) {
    Value value = property_.DefaultValue();
    if (resolved.found) {
        try {
            value = ConvertForTarget(resolved.value);
        } catch (const std::exception& error) {
            LogBindingProblem(target_, property_, error.what());
        }
    }
    updatingTarget_ = true;
    try {
        target_.SetValueCore(property_, std::move(value), BindableObject::SetMode::FromBinding);
    } catch (...) {
        updatingTarget_ = false;
        throw;
    }
    updatingTarget_ = false;
}

void BindingExpression::OnTargetChanged() {
    if (Mode() != BindingMode::TwoWay && Mode() != BindingMode::OneWayToSource)
        return;
    if (updatingTarget_ || updatingSource_ || segmentCount_ == 0)
        return;
    const auto lastSegment = Segment(segmentCount_ - 1);
    auto resolved = Resolve(false);
    if (!resolved.found)
        return;
    auto* owner = resolved.lastObject;
    if (!owner) {
        LogBindingProblem(target_, property_, QuotedSegment(lastSegment) + " cannot be written back: it is not a bindable property");
        return;
    }
    auto* sourceProperty = owner->FindProperty(lastSegment);
    if (!sourceProperty) {
        LogBindingProblem(target_, property_, QuotedSegment(lastSegment) + " of " + owner->ToString() + " is read-only");
        return;
    }
    auto value = target_.GetValue(property_);
    updatingSource_ = true;
    try {
        Value converted;
        try {
            converted = sourceProperty->Convert(value);
        } catch (const ValueTypeError&) {
            if (sourceProperty->ReturnType() == typeid(std::string))
                converted = value.ToText();
            else if (auto* text = value.TryGet<std::string>())
                converted = sourceProperty->ConvertFromText(*text, owner);
            else
                throw;
        }
        owner->SetValue(*sourceProperty, std::move(converted));
    } catch (const std::exception& error) {
        LogBindingProblem(target_, property_, error.what());
    }
    updatingSource_ = false;
}

} // namespace Platform::Forms
