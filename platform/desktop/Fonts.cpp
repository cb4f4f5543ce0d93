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

constexpr std::size_t MaxRemembered = 8192;

QFont MakeQFont(const Forms::Font& font) {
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

struct FontKey {
    std::string Family;
    double Size;
    Forms::FontAttributes Attributes;
    bool operator==(const FontKey&) const = default;
};

struct FontKeyHash {
    std::size_t operator()(const FontKey& key) const {
        return std::hash<std::string>()(key.Family) ^ (std::hash<double>()(key.Size) << 1) ^
               (static_cast<std::size_t>(key.Attributes) << 7);
    }
};

} // namespace

QFont ToQFont(const Forms::Font& font) {
    // Every label asks for its font whenever it is measured or refreshed, and a screen uses a handful of them.
    // One table per thread: QFont is not shared between threads.
    thread_local std::unordered_map<FontKey, QFont, FontKeyHash> fonts;
    FontKey key{font.Family, font.Size, font.Attributes};
    if (auto found = fonts.find(key); found != fonts.end())
        return found->second;
    if (fonts.size() >= 256)
        fonts.clear();
    return fonts.emplace(std::move(key), MakeQFont(font)).first->second;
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
    for (int i = 0; i + 1 < layout_.lineCount(); ++i) {
        const QTextLine line = layout_.lineAt(i);
        const int end = line.textStart() + line.textLength();
        if (end > 0 && end < text.size() && !text[end - 1].isSpace() && text[end] != QChar::LineFeed)
            brokenInsideWord_ = true;
    }
    widerThanLimit_ = widest > lineWidth + 0.01;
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

std::size_t QtTextMeasurer::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<std::string>()(key.Text);
    auto mix = [&hash](std::size_t value) { hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2); };
    mix(std::hash<std::string>()(key.Font.Family));
    mix(std::hash<double>()(key.Font.Size));
    mix(static_cast<std::size_t>(key.Font.Attributes));
    mix(std::hash<double>()(key.Width));
    return hash;
}

Forms::Size QtTextMeasurer::Measure(std::string_view text, const Forms::Font& font, double widthConstraint) const {
    if (text.empty())
        return {};
    Key key{std::string(text), font, widthConstraint};
    {
        const std::lock_guard lock(mutex_);
        if (auto found = sizes_.find(key); found != sizes_.end())
            return found->second;
        // A layout measures most labels twice, unbounded and then at their column's width. At a width that the
        // widest unbounded line fits in, no line breaks anywhere but where it already did, so that answer stands
        // without shaping the text again.
        if (std::isfinite(widthConstraint)) {
            key.Width = Forms::Infinity;
            if (auto found = sizes_.find(key); found != sizes_.end() && found->second.Width <= widthConstraint)
                return found->second;
            key.Width = widthConstraint;
        }
    }
    const WrappedText wrapped(ToQString(text), ToQFont(font), widthConstraint);
    const Forms::Size size{wrapped.Size().width(), wrapped.Size().height()};
    const std::lock_guard lock(mutex_);
    // Bounded: screens come and go with their texts; what a new screen measures comes back soon enough.
    if (sizes_.size() >= MaxRemembered)
        sizes_.clear();
    sizes_.emplace(std::move(key), size);
    return size;
}

} // namespace Platform::Desktop
