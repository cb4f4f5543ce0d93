#include "platform/desktop/DeviceOverlay.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <cmath>

namespace Platform::Desktop {
namespace {

constexpr const char* Clock = "9:41";

QFont ClockFont() {
    QFont font("DejaVu Sans");
    font.setPixelSize(15);
    font.setBold(true);
    return font;
}

} // namespace

DeviceOverlay::DeviceOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    UpdateMask();
}

void DeviceOverlay::SetInsets(const Forms::Thickness& insets) {
    if (insets_ == insets)
        return;
    insets_ = insets;
    UpdateMask();
    update();
}

void DeviceOverlay::resizeEvent(QResizeEvent*) { UpdateMask(); }

// It draws only in the insets: masked to them, it is not repainted with the page beneath it elsewhere.
void DeviceOverlay::UpdateMask() {
    QRegion drawn;
    const int top = static_cast<int>(std::ceil(insets_.Top));
    const int bottom = static_cast<int>(std::ceil(insets_.Bottom));
    if (top > 0)
        drawn += QRect(0, 0, width(), top);
    if (bottom > 0)
        drawn += QRect(0, height() - bottom, width(), bottom);
    // An empty mask would mean none at all.
    setVisible(!drawn.isEmpty());
    if (!drawn.isEmpty())
        setMask(drawn);
}

// The status bar sits in the middle of the top inset, clear of the notch.
QRectF DeviceOverlay::StatusBar() const {
    return {insets_.Left + 24, 0, width() - insets_.HorizontalThickness() - 48, insets_.Top};
}

QRectF DeviceOverlay::Battery() const {
    const QRectF bar = StatusBar();
    return {bar.right() - 27, bar.center().y() - 6, 24, 12};
}

QRectF DeviceOverlay::Indicator() const {
    const double width = 134;
    return {(this->width() - width) / 2, height() - insets_.Bottom / 2 - 2.5, width, 5};
}

std::vector<QRectF> DeviceOverlay::Marks() const {
    std::vector<QRectF> marks;
    if (insets_.Top > 0) {
        const QRectF bar = StatusBar();
        const QFontMetricsF metrics(ClockFont());
        const QRectF clock = metrics.boundingRect(Clock);
        marks.emplace_back(bar.left(), bar.center().y() - clock.height() / 2, clock.width(), clock.height());
        // The signal bars to the end of the battery's tip.
        const QRectF battery = Battery();
        marks.emplace_back(battery.left() - 30, battery.top(), battery.right() + 3 - (battery.left() - 30),
                           battery.height());
    }
    if (insets_.Bottom > 0)
        marks.push_back(Indicator());
    return marks;
}

void DeviceOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0, 0, 0, 200);
    if (insets_.Top > 0) {
        painter.setFont(ClockFont());
        painter.setPen(ink);
        painter.drawText(StatusBar(), Qt::AlignVCenter | Qt::AlignLeft, Clock);
        const QRectF battery = Battery();
        painter.setPen(QPen(ink, 1));
        painter.drawRoundedRect(battery, 3, 3);
        painter.fillRect(battery.adjusted(2, 2, -6, -2), ink);
        painter.fillRect(QRectF(battery.right() + 1, battery.center().y() - 2, 2, 4), ink);
        for (int i = 0; i < 4; ++i) {
            const double height = 4 + 2.5 * i;
            painter.fillRect(QRectF(battery.left() - 30 + 5 * i, battery.bottom() - height, 3, height), ink);
        }
    }
    if (insets_.Bottom > 0) {
        QPainterPath path;
        path.addRoundedRect(Indicator(), 2.5, 2.5);
        painter.fillPath(path, ink);
    }
}

} // namespace Platform::Desktop
