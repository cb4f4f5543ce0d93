#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/layout/TextMeasurer.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextLayout>

#include <string_view>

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
    // Draws the lines with their top-left corner at the point, each line aligned within width as given.
    void Draw(class QPainter& painter, QPointF topLeft, double width, Qt::Alignment horizontal) const;

private:
    QTextLayout layout_;
    QSizeF size_;
};

// Measures with the fonts the window paints with, so what the layout engine computes for a text is what the
// window shows. Needs a QGuiApplication; used on the GUI thread, where layout runs.
class QtTextMeasurer final : public Forms::ITextMeasurer {
public:
    Forms::Size Measure(std::string_view text, const Forms::Font& font, double widthConstraint) const override;
};

} // namespace Platform::Desktop
