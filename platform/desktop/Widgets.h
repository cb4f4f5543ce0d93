#pragma once

#include "platform/desktop/Fonts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

// The widgets that the renderer shows elements with. Each setter compares first and repaints only on a change,
// so that a property change repaints nothing but its own widget.
namespace Platform::Desktop {

// A rectangle filled with one colour, or nothing: layouts, pages, box views.
class FillWidget : public QWidget {
public:
    explicit FillWidget(QWidget* parent = nullptr);
    void SetFill(const QColor& color);
    const QColor& Fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};

// A label: its text wrapped exactly as the text measurer wraps it.
class TextWidget : public FillWidget {
public:
    explicit TextWidget(QWidget* parent = nullptr);
    void SetText(const QString& text);
    void SetTextFont(const QFont& font);
    void SetTextColor(const QColor& color);
    void SetAlignment(Qt::Alignment horizontal, Qt::Alignment vertical);
    const QString& Text() const { return text_; }
    const QFont& TextFont() const { return font_; }
    Qt::Alignment HorizontalAlignment() const { return horizontal_; }
    Qt::Alignment VerticalAlignment() const { return vertical_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const WrappedText& Wrapped() const;

    QString text_;
    QFont font_;
    QColor color_ = Qt::black;
    Qt::Alignment horizontal_ = Qt::AlignLeft;
    Qt::Alignment vertical_ = Qt::AlignTop;
    mutable std::optional<WrappedText> wrapped_;
};

// A button drawn as the phone draws one: its background, border and corner radius, its text centred.
class ButtonWidget : public QAbstractButton {
public:
    explicit ButtonWidget(QWidget* parent = nullptr);
    void SetLook(const QColor& background, const QColor& textColor, const QColor& border, double borderWidth,
                 int cornerRadius);
    void SetTextFont(const QFont& font);
    void SetButtonText(const QString& text);
    // The room the text is wrapped in: the width less a margin at each side.
    static constexpr int TextMargin = 10;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_;
    QColor textColor_;
    QColor border_;
    double borderWidth_ = 0;
    int cornerRadius_ = 0;
};

// An entry: a line edit that tells its focus changes.
class EntryWidget : public QLineEdit {
public:
    explicit EntryWidget(QWidget* parent = nullptr);
    std::function<void(bool focused)> FocusChanged;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// A picture fitted into the frame: keeping its proportions inside it (fit), covering it (fill), or stretched.
class ImageWidget : public FillWidget {
public:
    enum class Fit { Inside, Cover, Stretch };
    explicit ImageWidget(QWidget* parent = nullptr);
    void SetPixmap(const QPixmap& pixmap);
    void SetFit(Fit fit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap pixmap_;
    Fit fit_ = Fit::Inside;
};

// A date picker: the date as the model formats it; a click opens a calendar.
class DateWidget : public QAbstractButton {
public:
    explicit DateWidget(QWidget* parent = nullptr);
    void SetShownText(const QString& text);
    void SetTextFont(const QFont& font);
    void SetDate(QDate date) { date_ = date; }
    // The room left of and right of the text.
    static constexpr int TextMargin = 6;
    // The user chose a date in the calendar.
    std::function<void(QDate)> DateChosen;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OpenCalendar();
    QDate date_;
};

// A scroll view: the content lies on a canvas that scrolls vertically, by the wheel or by the model's ScrollY;
// no scroll bar takes room from the content, as on the phone.
class ScrollWidget : public QScrollArea {
public:
    explicit ScrollWidget(QWidget* parent = nullptr);
    QWidget* Canvas() const { return canvas_; }
    void SetFill(const QColor& color);

private:
    QWidget* canvas_;
};

} // namespace Platform::Desktop

namespace Platform::Desktop {

// The scanner page's viewfinder: what the camera sees now (the camera's viewfinder picture, looked at a few
// times a second while shown), covering the frame; black while it sees nothing.
class ViewfinderWidget final : public QWidget {
public:
    explicit ViewfinderWidget(QWidget* parent = nullptr);
    // Looks at the camera now.
    void Look();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class QTimer* timer_;
    std::size_t lastHash_ = 0;
    QPixmap picture_;
};

} // namespace Platform::Desktop
