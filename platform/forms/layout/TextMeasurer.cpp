#include "platform/forms/layout/TextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform::Forms {
namespace {

// Code points, not bytes: a UTF-8 continuation byte adds no width.
double CountCharacters(std::string_view text) {
    return static_cast<double>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

std::mutex& MeasurerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const ITextMeasurer>& InstalledMeasurer() {
    static std::shared_ptr<const ITextMeasurer> measurer;
    return measurer;
}

} // namespace

Size ApproximateTextMeasurer::Measure(std::string_view text, const Font& font, double widthConstraint) const {
    if (text.empty())
        return {};
    const double characterWidth =
        font.Size * (HasFlag(font.Attributes, FontAttributes::Bold) ? BoldCharacterWidth : CharacterWidth);
    // How many characters fit on a line; at least one, so a narrow constraint still makes progress.
    const double perLine = std::max(1.0, std::floor(widthConstraint / characterWidth));

    double lines = 0;
    double widest = 0;
    for (auto paragraph : SplitAt(text, '\n')) {
        double line = 0; // characters on the current line
        bool lineStarted = false;
        for (auto word : SplitAt(paragraph, ' ')) {
            double length = CountCharacters(word);
            double withWord = lineStarted ? line + 1 + length : length;
            if (withWord <= perLine) {
                line = withWord;
                lineStarted = true;
                continue;
            }
            if (lineStarted) {
                widest = std::max(widest, line);
                ++lines;
            }
            // A word wider than a line fills whole lines on its own.
            while (length > perLine) {
                widest = std::max(widest, perLine);
                ++lines;
                length -= perLine;
            }
            line = length;
            lineStarted = true;
        }
        widest = std::max(widest, line);
        ++lines;
    }
    return {widest * characterWidth, lines * font.Size * LineHeight};
}

std::shared_ptr<const ITextMeasurer> CurrentTextMeasurer() {
    std::lock_guard lock(MeasurerMutex());
    if (!InstalledMeasurer())
        InstalledMeasurer() = std::make_shared<ApproximateTextMeasurer>();
    return InstalledMeasurer();
}

void SetTextMeasurer(std::shared_ptr<const ITextMeasurer> measurer) {
    std::lock_guard lock(MeasurerMutex());
    InstalledMeasurer() = std::move(measurer);
}

} // namespace Platform::Forms
