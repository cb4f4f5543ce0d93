/*
 * Keeps the chosen date as a whole day and reports its changes. Code and user input both end in
 * SetDate, so both go through the same callbacks; user input must first pass the enabled check.
 */
#include "platform/forms/DatePicker.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

void DatePicker::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_PROPERTY(DatePicker, Date, DateTime, DateTime(), BindingMode::TwoWay, DatePicker::DateCallbacks())
FORMS_DEFINE_PROPERTY(DatePicker, Format, std::string, std::string("d"))

DatePicker::DatePicker() { SetDate(DateTime::Today()); }

BindableProperty::Callbacks DatePicker::DateCallbacks() {
    BindableProperty::Callbacks callbacks;
    // Drops the time of day before the value is stored: 15:30 on 2024-03-01 becomes midnight of
    // 2024-03-01.
    callbacks.CoerceValue = [](BindableObject&, const Value& value) -> Value { return value.Get<DateTime>().Date(); };
    callbacks.PropertyChanged = [](BindableObject& object, const Value& oldValue, const Value& newValue) {
        auto& picker = static_cast<DatePicker&>(object);
        picker.DateSelected.Raise(picker, DateChangedEventArgs(oldValue.Get<DateTime>(), newValue.Get<DateTime>()));
    };
    return callbacks;
}

void DatePicker::SendDateSelected(DateTime date) {
    if (IsEnabled())
        SetDate(date);
}

DateTime TextConversion<DateTime>::FromText(std::string_view text) {
    DateTime date;
    // Spaces around the date are trimmed for parsing, while the error quotes the text as given.
    if (!DateTime::TryParseIso8601(TextParsing::Trim(text), date))
        throw FormatError("'" + std::string(text) + "' is not a date");
    return date;
}

FORMS_DEFINE_EVENT(DatePicker, DateSelected)

} // namespace Platform::Forms
