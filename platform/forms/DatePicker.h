#pragma once

#include "platform/core/DateTime.h"
#include "platform/forms/TextConversion.h"
#include "platform/forms/View.h"

#include <string>

namespace Platform::Forms {

struct DateChangedEventArgs : EventArgs {
    DateChangedEventArgs(DateTime oldDate, DateTime newDate) : OldDate(oldDate), NewDate(newDate) {}
    DateTime OldDate;
    DateTime NewDate;
};

// Lets the user choose a date, shown with Format. A new picker holds today's date. The user's choice
// arrives through SendDateSelected.
class DatePicker : public View {
public:
    void Accept(ControlVisitor& visitor) override;

    DatePicker();

    static const BindableProperty& DateProperty();
    static const BindableProperty& FormatProperty();

    // Midnight of the chosen day: a time of day given to SetDate is dropped.
    DateTime Date() const { return GetValue<DateTime>(DateProperty()); }
    void SetDate(DateTime value) { SetValue(DateProperty(), value); }
    // A date format text ("d", "dd.MM.yyyy").
    std::string Format() const { return GetValue<std::string>(FormatProperty()); }
    void SetFormat(std::string value) { SetValue(FormatProperty(), std::move(value)); }

    // Raised whenever Date changes.
    Event<DateChangedEventArgs> DateSelected;

    // User input; ignored while the picker is disabled.
    void SendDateSelected(DateTime date);

private:
    static BindableProperty::Callbacks DateCallbacks();
};

// Markup writes dates as ISO 8601 text ("2024-03-01").
template <>
struct TextConversion<DateTime> {
    static constexpr bool Supported = true;
    static DateTime FromText(std::string_view text);
};

} // namespace Platform::Forms
