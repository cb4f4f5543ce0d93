#include "platform/desktop/DeviceOverlay.h"

#include <QPainter>
#include <QPainterPath>

namespace Platform::Desktop {

DeviceOverlay::DeviceOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void DeviceOverlay::SetInsets(const Forms::Thickness& insets) {
    if (insets_ == insets)
        return;
    insets_ = insets;
    update();
}

void DeviceOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0, 0, 0, 200);
    if (insets_.Top > 0) {
        // The status bar sits in the middle of the top inset, clear of the notch.
        const QRectF bar(insets_.Left + 24, 0, width() - insets_.HorizontalThickness() - 48, insets_.Top);
        QFont font("DejaVu Sans");
        font.setPixelSize(15);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(bar, Qt::AlignVCenter | Qt::AlignLeft, "9:41");
        const QRectF battery(bar.right() - 27, bar.center().y() - 6, 24, 12);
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
        const double width = 134;
        const QRectF indicator((this->width() - width) / 2, height() - insets_.Bottom / 2 - 2.5, width, 5);
        QPainterPath path;
        path.addRoundedRect(indicator, 2.5, 2.5);
        painter.fillPath(path, ink);
    }
}

} // namespace Platform::Desktop
