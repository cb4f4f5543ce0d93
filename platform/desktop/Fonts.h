#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/layout/TextMeasurer.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextLayout>

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Platform::Desktop {

// The Qt font for a font of the element model. Sizes are in points of the phone's screen, which the window
// shows one to one as pixels. Families are the phone's face names ("HelveticaNeue-Bold"): the part before
// '-' is the family, the part after it the weight or slant; a family the machine lacks falls back to its sans
// serif (or monospace for a typewriter face).
QFont ToQFont(const Forms::Font& font);

// The model's colour; an invalid QColor for the default colour.
QColor ToQColor(const Forms::Color& color);
QColor ToQColor(const Forms::Color& color, const QColor& fallback);

QString ToQString(std::string_view text);

// A text broken into lines the one way that both measuring and painting use: at spaces, or inside a word that
// is wider than the line on its own; at line feeds always. Infinity for no width limit.
class WrappedText {
public:
    WrappedText(const QString& text, const QFont& font, double widthLimit);

    QSizeF Size() const { return size_; }
    int LineCount() const { return layout_.lineCount(); }
    // Whether a line had to end inside a word (at no space or line feed: after a hyphen, or anywhere in a word
    // wider than the line), or a line is wider than the limit even so: the text does not fit that width.
    bool BrokenInsideWord() const { return brokenInsideWord_; }
    bool WiderThanLimit() const { return widerThanLimit_; }
    // Draws the lines with their top-left corner at the point, each line aligned within width as given.
    void Draw(class QPainter& painter, QPointF topLeft, double width, Qt::Alignment horizontal) const;

private:
    QTextLayout layout_;
    QSizeF size_;
    bool brokenInsideWord_ = false;
    bool widerThanLimit_ = false;
};

// Measures with the fonts the window paints with, so what the layout engine computes for a text is what the
// window shows. Needs a QGuiApplication; used on the GUI thread, where layout runs.
//
// Sizes are remembered: a layout pass asks for most texts more than once (measured, then arranged), and a list
// repeats its captions on every row, while breaking a text into lines is most of what laying out a page costs.
class QtTextMeasurer final : public Forms::ITextMeasurer {
public:
    Forms::Size Measure(std::string_view text, const Forms::Font& font, double widthConstraint) const override;

private:
    struct Key {
        std::string Text;
        Forms::Font Font;
        double Width;
        bool operator==(const Key& other) const {
            return Text == other.Text && Font.Family == other.Font.Family && Font.Size == other.Font.Size &&
                   Font.Attributes == other.Font.Attributes && Width == other.Width;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    mutable std::mutex mutex_;
    mutable std::unordered_map<Key, Forms::Size, KeyHash> sizes_;
};

} // namespace Platform::Desktop
