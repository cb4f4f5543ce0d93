#pragma once

#include "platform/forms/Enums.h"
#include "platform/forms/layout/LayoutMath.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform::Forms {

struct Font {
    std::string Family;
    double Size = 17;
    FontAttributes Attributes = FontAttributes::None;
};

// How much room a text takes in a font. Layout asks it for every label, button and entry; the headless model
// uses the approximation below and a renderer installs real metrics with SetTextMeasurer.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;

    // The size of the text, its lines broken at spaces (or inside a word that is wider on its own) so that no
    // line is wider than widthConstraint (Infinity: only at line feeds). An empty text takes no room.
    virtual Size Measure(std::string_view text, const Font& font, double widthConstraint) const = 0;
};

// Every character half the font size wide (0.55 in bold), every line 1.2 times the font size high: close
// enough to place things plausibly, and simple enough for tests to compute by hand.
class ApproximateTextMeasurer final : public ITextMeasurer {
public:
    static constexpr double CharacterWidth = 0.5;
    static constexpr double BoldCharacterWidth = 0.55;
    static constexpr double LineHeight = 1.2;

    Size Measure(std::string_view text, const Font& font, double widthConstraint) const override;
};

// The measurer layout uses unless it is given one: the approximation until SetTextMeasurer installs another
// (null restores the approximation).
std::shared_ptr<const ITextMeasurer> CurrentTextMeasurer();
void SetTextMeasurer(std::shared_ptr<const ITextMeasurer> measurer);

} // namespace Platform::Forms
