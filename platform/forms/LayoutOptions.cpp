/*
 * Reads and writes layout options as text: an alignment name, with AndExpand after it if the view
 * expands.
 */
#include "platform/forms/LayoutOptions.h"

#include "platform/forms/FormatError.h"
#include "platform/forms/TextParsing.h"

#include <array>

namespace Platform::Forms {
namespace {

// The order must match LayoutAlignment, since Parse casts an index to the enum and ToString
// indexes with the enum: "Center" is 1 both ways.
constexpr std::array<std::string_view, 4> AlignmentNames = {"Start", "Center", "End", "Fill"};

} // namespace

LayoutOptions LayoutOptions::Parse(std::string_view text) {
    auto name = TextParsing::Trim(text);
    bool expands = false;
    constexpr std::string_view suffix = "AndExpand";
    // The name must be longer than the suffix, so "AndExpand" alone is not cut to nothing but
    // fails as unknown. "EndAndExpand" leaves "End".
    if (name.size() > suffix.size() &&
        TextParsing::EqualsIgnoringCase(name.substr(name.size() - suffix.size()), suffix)) {
        expands = true;
        name.remove_suffix(suffix.size());
    }
    for (std::size_t i = 0; i < AlignmentNames.size(); ++i) {
        if (TextParsing::EqualsIgnoringCase(name, AlignmentNames[i]))
            return LayoutOptions(static_cast<LayoutAlignment>(i), expands);
    }
    throw FormatError("'" + std::string(text) + "' is not a layout option");
}

std::string LayoutOptions::ToString() const {
    std::string text(AlignmentNames[static_cast<std::size_t>(alignment_)]);
    if (expands_)
        text += "AndExpand";
    return text;
}

} // namespace Platform::Forms
