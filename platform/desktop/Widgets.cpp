#include "platform/desktop/Widgets.h"

#include "platform/media/Camera.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <string_view>

namespace Platform::Desktop {
namespace {

// The phone's tint for buttons without a text colour of their own.
const QColor SystemBlue(0, 122, 255);
const QColor DisabledText(142, 142, 147);

} // namespace

// ---- FillWidget ------------------------------------------------------------------------------------------

FillWidget::FillWidget(QWidget* parent) : QWidget(parent) {
    // Nothing is drawn unless a fill colour is set: what lies beneath shows through, as on the phone.
    setAttribute(Qt::WA_NoSystemBackground);
}

void FillWidget::SetFill(const QColor& color) {
    if (fill_ == color)
        return;
    fill_ = color;
    // Covering every pixel, the widget spares Qt the repaint of what lies beneath it when it or a child changes.
    setAttribute(Qt::WA_OpaquePaintEvent, fill_.isValid() && fill_.alpha() == 255);
    update();
}

void FillWidget::paintEvent(QPaintEvent*) {
    if (!fill_.isValid() || fill_.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
}

// ---- TextWidget ------------------------------------------------------------------------------------------

TextWidget::TextWidget(QWidget* parent) : FillWidget(parent) {}

void TextWidget::SetText(const QString& text) {
    if (text_ == text)
        return;
    text_ = text;
    wrapped_.reset();
    update();
}

void TextWidget::SetTextFont(const QFont& font) {
    if (font_ == font)
        return;
    font_ = font;
    wrapped_.reset();
    update();
}

void TextWidget::SetTextColor(const QColor& color) {
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void TextWidget::SetAlignment(Qt::Alignment horizontal, Qt::Alignment vertical) {
    if (horizontal_ == horizontal && vertical_ == vertical)
        return;
    horizontal_ = horizontal;
    vertical_ = vertical;
    update();
}

void TextWidget::resizeEvent(QResizeEvent*) { wrapped_.reset(); }

const WrappedText& TextWidget::Wrapped() const {
    if (!wrapped_)
        wrapped_.emplace(text_, font_, static_cast<double>(width()));
    return *wrapped_;
}

void TextWidget::paintEvent(QPaintEvent* event) {
    FillWidget::paintEvent(event);
    if (text_.isEmpty())
        return;
    const auto& wrapped = Wrapped();
    double y = 0;
    const double rest = height() - wrapped.Size().height();
    if (vertical_ & Qt::AlignVCenter)
        y = rest / 2;
    else if (vertical_ & Qt::AlignBottom)
        y = rest;
    QPainter painter(this);
    painter.setPen(color_);
    wrapped.Draw(painter, QPointF(0, y), width(), horizontal_);
}

// ---- ButtonWidget ----------------------------------------------------------------------------------------

ButtonWidget::ButtonWidget(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void ButtonWidget::SetLook(const QColor& background, const QColor& textColor, const QColor& border,
                          double borderWidth, int cornerRadius) {
    if (background_ == background && textColor_ == textColor && border_ == border && borderWidth_ == borderWidth &&
        cornerRadius_ == cornerRadius)
        return;
    background_ = background;
    textColor_ = textColor;
    border_ = border;
    borderWidth_ = borderWidth;
    cornerRadius_ = cornerRadius;
    update();
}

void ButtonWidget::SetTextFont(const QFont& font) {
    if (QAbstractButton::font() == font)
        return;
    setFont(font);
}

void ButtonWidget::SetButtonText(const QString& text) {
    if (QAbstractButton::text() == text)
        return;
    setText(text);
}

void ButtonWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = borderWidth_ > 0 ? borderWidth_ / 2 : 0;
    const QRectF frame = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath shape;
    shape.addRoundedRect(frame, cornerRadius_, cornerRadius_);
    if (background_.isValid() && background_.alpha() > 0)
        painter.fillPath(shape, background_);
    if (borderWidth_ > 0 && border_.isValid()) {
        painter.setPen(QPen(border_, borderWidth_));
        painter.drawPath(shape);
    }
    QColor textColor = textColor_.isValid() ? textColor_ : SystemBlue;
    if (!isEnabled())
        textColor = DisabledText;
    else if (isDown())
        textColor.setAlphaF(0.4f);
    painter.setPen(textColor);
    painter.setFont(font());
    WrappedText wrapped(text(), font(), std::max(0, width() - 2 * TextMargin));
    const auto size = wrapped.Size();
    wrapped.Draw(painter, QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size.width(),
                 Qt::AlignHCenter);
}

// ---- EntryWidget -----------------------------------------------------------------------------------------

EntryWidget::EntryWidget(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setTextMargins(2, 0, 2, 0);
}

void EntryWidget::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (FocusChanged)
        FocusChanged(true);
}

void EntryWidget::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A focus that goes to a dialog or another window comes back; only focus given to another widget of the
    // screen ends the entry.
    if (FocusChanged && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        FocusChanged(false);
}

// ---- ImageWidget -----------------------------------------------------------------------------------------

ImageWidget::ImageWidget(QWidget* parent) : FillWidget(parent) {}

void ImageWidget::SetPixmap(const QPixmap& pixmap) {
    if (pixmap_.cacheKey() == pixmap.cacheKey())
        return;
    pixmap_ = pixmap;
    update();
}

void ImageWidget::SetFit(Fit fit) {
    if (fit_ == fit)
        return;
    fit_ = fit;
    update();
}

void ImageWidget::paintEvent(QPaintEvent* event) {
    FillWidget::paintEvent(event);
    if (pixmap_.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF source = pixmap_.deviceIndependentSize();
    QSizeF target = QSizeF(size());
    if (fit_ != Fit::Stretch)
        target = source.scaled(target, fit_ == Fit::Inside ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    const QRectF place((width() - target.width()) / 2, (height() - target.height()) / 2, target.width(),
                       target.height());
    painter.setClipRect(rect());
    painter.drawPixmap(place, pixmap_, QRectF(QPointF(0, 0), pixmap_.size()));
}

// ---- DateWidget ------------------------------------------------------------------------------------------

DateWidget::DateWidget(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { OpenCalendar(); });
}

void DateWidget::SetShownText(const QString& text) {
    if (QAbstractButton::text() != text)
        setText(text);
}

void DateWidget::SetTextFont(const QFont& font) {
    if (QAbstractButton::font() != font)
        setFont(font);
}

void DateWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(isEnabled() ? QColor(Qt::black) : DisabledText);
    painter.setFont(font());
    painter.drawText(rect().adjusted(TextMargin, 0, -TextMargin, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void DateWidget::OpenCalendar() {
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* calendar = new QCalendarWidget(popup);
    calendar->setSelectedDate(date_);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(calendar);
    connect(calendar, &QCalendarWidget::activated, popup, [this, popup](QDate date) {
        popup->close();
        if (DateChosen)
            DateChosen(date);
    });
    connect(calendar, &QCalendarWidget::clicked, popup, [this, popup](QDate date) {
        popup->close();
        if (DateChosen)
            DateChosen(date);
    });
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
}

// ---- ScrollWidget ----------------------------------------------------------------------------------------

ScrollWidget::ScrollWidget(QWidget* parent) : QScrollArea(parent), canvas_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setWidget(canvas_);
    // setWidget turns the canvas's background filling on, and with it the canvas counts as opaque: Qt then
    // paints nothing beneath it, and the canvas, which draws no background, leaves whatever was there before
    // (an earlier page's pixels in the window, undefined memory in an off-screen picture). The canvas stays
    // see-through, like the view's background, so that what lies beneath shows where its content does not.
    canvas_->setAttribute(Qt::WA_NoSystemBackground);
    canvas_->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

void ScrollWidget::SetFill(const QColor& color) {
    QPalette palette = viewport()->palette();
    const bool filled = color.isValid() && color.alpha() > 0;
    if (viewport()->autoFillBackground() == filled && (!filled || palette.color(QPalette::Window) == color))
        return;
    palette.setColor(QPalette::Window, color);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(filled);
    viewport()->update();
}

} // namespace Platform::Desktop

// ---- ViewfinderWidget ------------------------------------------------------------------------------------

namespace Platform::Desktop {

ViewfinderWidget::ViewfinderWidget(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_->setInterval(400);
    connect(timer_, &QTimer::timeout, this, [this] { Look(); });
}

void ViewfinderWidget::Look() {
    auto source = Media::Camera::Source();
    auto frame = source ? source->ViewfinderFrame() : std::nullopt;
    if (!frame) {
        if (!picture_.isNull()) {
            picture_ = {};
            lastHash_ = 0;
            update();
        }
        return;
    }
    const auto hash = std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(frame->data()), frame->size()));
    if (hash == lastHash_ && !picture_.isNull())
        return;
    lastHash_ = hash;
    QImage image;
    image.loadFromData(frame->data(), static_cast<int>(frame->size()));
    picture_ = QPixmap::fromImage(image);
    update();
}

void ViewfinderWidget::showEvent(QShowEvent*) {
    Look();
    timer_->start();
}

void ViewfinderWidget::hideEvent(QHideEvent*) { timer_->stop(); }

void ViewfinderWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (picture_.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF target = QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    painter.drawPixmap(QRectF((width() - target.width()) / 2, (height() - target.height()) / 2, target.width(),
                              target.height()),
                       picture_, QRectF(picture_.rect()));
}

} // namespace Platform::Desktop
