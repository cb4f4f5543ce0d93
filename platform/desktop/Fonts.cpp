#include "platform/desktop/Fonts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace Platform::Desktop {
namespace {

struct FaceStyle {
    const char* Suffix;
    QFont::Weight Weight;
    bool Italic;
};

constexpr FaceStyle FaceStyles[] = {
    {"Bold", QFont::Bold, false},   {"Medium", QFont::Medium, false},         {"Light", QFont::Light, false},
    {"Thin", QFont::Thin, false},   {"UltraLight", QFont::ExtraLight, false}, {"Italic", QFont::Normal, true},
    {"BoldItalic", QFont::Bold, true},
};

// Points of the phone's screen become pixels of the window one to one, whatever the machine's font DPI.
double PointSizeFor(double pixels) {
    double dpi = 96;
    if (auto* screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchY();
    return pixels * 72.0 / dpi;
}

} // namespace

QFont ToQFont(const Forms::Font& font) {
    QFont result;
    QString family = ToQString(font.Family);
    QString face;
    if (auto dash = family.indexOf('-'); dash > 0) {
        face = family.mid(dash + 1);
        family = family.left(dash);
    }
    // "HelveticaNeue" is "Helvetica Neue" to a font database.
    QString spaced;
    for (int i = 0; i < family.size(); ++i) {
        if (i > 0 && family[i].isUpper() && family[i - 1].isLower())
            spaced += ' ';
        spaced += family[i];
    }
    const bool typewriter = family.contains("Courier", Qt::CaseInsensitive) ||
                            family.contains("mono", Qt::CaseInsensitive);
    result.setStyleHint(typewriter ? QFont::TypeWriter : QFont::SansSerif);
    QStringList families;
    if (!spaced.isEmpty())
        families << spaced;
    families << (typewriter ? "DejaVu Sans Mono" : "DejaVu Sans");
    result.setFamilies(families);
    result.setPointSizeF(PointSizeFor(font.Size > 0 ? font.Size : 17));
    for (const auto& style : FaceStyles) {
        if (face.compare(style.Suffix, Qt::CaseInsensitive) == 0) {
            result.setWeight(style.Weight);
            result.setItalic(style.Italic);
        }
    }
    if (Forms::HasFlag(font.Attributes, Forms::FontAttributes::Bold))
        result.setWeight(QFont::Bold);
    if (Forms::HasFlag(font.Attributes, Forms::FontAttributes::Italic))
        result.setItalic(true);
    return result;
}

QColor ToQColor(const Forms::Color& color) {
    if (color.IsDefault())
        return {};
    auto channel = [](double value) { return std::clamp(value, 0.0, 1.0); };
    return QColor::fromRgbF(static_cast<float>(channel(color.R())), static_cast<float>(channel(color.G())),
                            static_cast<float>(channel(color.B())), static_cast<float>(channel(color.A())));
}

QColor ToQColor(const Forms::Color& color, const QColor& fallback) {
    return color.IsDefault() ? fallback : ToQColor(color);
}

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

WrappedText::WrappedText(const QString& text, const QFont& font, double widthLimit) : layout_(text, font) {
    if (text.isEmpty())
        return;
    QTextOption option;
    option.setWrapMode(std::isfinite(widthLimit) ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    const double lineWidth = std::isfinite(widthLimit) ? std::max(0.0, widthLimit) : 1e9;
    const double leading = QFontMetricsF(font).leading();
    double y = 0;
    double widest = 0;
    layout_.beginLayout();
    for (;;) {
        QTextLine line = layout_.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        if (y > 0)
            y += leading;
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout_.endLayout();
    // Whole pixels, rounded up, so that the text always fits the frame it asked for.
    size_ = QSizeF(std::ceil(widest), std::ceil(y));
}

void WrappedText::Draw(QPainter& painter, QPointF topLeft, double width, Qt::Alignment horizontal) const {
    for (int i = 0; i < layout_.lineCount(); ++i) {
        QTextLine line = layout_.lineAt(i);
        double x = topLeft.x();
        const double rest = width - line.naturalTextWidth();
        if (horizontal & Qt::AlignHCenter)
            x += rest / 2;
        else if (horizontal & Qt::AlignRight)
            x += rest;
        line.draw(&painter, QPointF(x - line.x(), topLeft.y()));
    }
}

Forms::Size QtTextMeasurer::Measure(std::string_view text, const Forms::Font& font, double widthConstraint) const {
    if (text.empty())
        return {};
    WrappedText wrapped(ToQString(text), ToQFont(font), widthConstraint);
    return {wrapped.Size().width(), wrapped.Size().height()};
}

} // namespace Platform::Desktop
