#include "platform/forms/layout/VisualTreeDump.h"

#include "platform/forms/AbsoluteLayout.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Button.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/ControlVisitor.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Image.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Entry.h"
#include "platform/forms/Label.h"
#include "platform/forms/Picker.h"
#include "platform/forms/ScrollView.h"
#include "platform/forms/TextParsing.h"
#include "platform/forms/Value.h"
#include "platform/forms/VisualElement.h"
#include "platform/forms/layout/VisualChildren.h"

#include <cmath>
#include <optional>
#include <typeinfo>

namespace Platform::Forms {
namespace {

std::string ShortTypeName(const VisualElement& element) {
    auto name = TypeName(typeid(element));
    auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// Frames are read by people and compared by scenario files: two decimals say all a point-based layout needs.
std::string Coordinate(double value) {
    return TextParsing::FormatDouble(std::round(value * 100.0) / 100.0);
}

std::optional<std::string> ShownText(const VisualElement& element) {
    using Shown = std::optional<std::string>;
    return VisitControl(element, Overloaded{
        [](const Label& label) -> Shown { return label.Text(); },
        [](const Button& button) -> Shown { return button.Text(); },
        [](const Entry& entry) -> Shown {
            if (entry.Text().empty())
                return entry.Placeholder().empty() ? std::string() : "placeholder: " + entry.Placeholder();
            return entry.IsPassword() ? std::string(entry.Text().size(), '*') : entry.Text();
        },
        [](const Picker& picker) -> Shown { return picker.SelectedItem().value_or(picker.Title()); },
        [](const DatePicker& datePicker) -> Shown { return datePicker.Date().ToString(datePicker.Format()); },
        // What shows no text of its own.
        [](const Image&) -> Shown { return std::nullopt; },
        [](const BoxView&) -> Shown { return std::nullopt; },
        [](const Grid&) -> Shown { return std::nullopt; },
        [](const StackLayout&) -> Shown { return std::nullopt; },
        [](const AbsoluteLayout&) -> Shown { return std::nullopt; },
        [](const ContentView&) -> Shown { return std::nullopt; },
        [](const ScrollView&) -> Shown { return std::nullopt; },
        [](const ContentPage&) -> Shown { return std::nullopt; },
        [](const NavigationPage&) -> Shown { return std::nullopt; },
    });
}

void Dump(const VisualElement& element, double originX, double originY, int depth, std::string& out) {
    if (!element.IsVisible())
        return;
    auto frame = element.Bounds();
    double x = originX + frame.X;
    double y = originY + frame.Y;

    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += ShortTypeName(element);
    if (!element.Name().empty())
        out += "#" + element.Name();
    if (auto text = ShownText(element))
        out += " \"" + *text + "\"";
    if (!element.IsEnabled())
        out += " [disabled]";
    if (element.InputTransparent())
        out += " [input transparent]";
    out += " (" + Coordinate(x) + "," + Coordinate(y) + " " + Coordinate(frame.Width) + "x" +
           Coordinate(frame.Height) + ")\n";

    y -= ScrollOffset(element);
    for (const auto& child : VisualChildren(element))
        Dump(*child, x, y, depth + 1, out);
}

} // namespace

std::string DumpVisualTree(const VisualElement& root) {
    std::string out;
    Dump(root, 0, 0, 0, out);
    return out;
}

} // namespace Platform::Forms
