#pragma once

#include "platform/forms/Thickness.h"

#include <QRectF>
#include <QWidget>

#include <vector>

namespace Platform::Desktop {

// What the phone itself draws over the app: the status bar (time and battery) in the top safe-area inset and
// the home indicator in the bottom one. Touches pass through it.
class DeviceOverlay final : public QWidget {
public:
    explicit DeviceOverlay(QWidget* parent);
    void SetInsets(const Forms::Thickness& insets);

    // Where it draws over the page: the clock, the status icons and the home indicator, in its coordinates.
    std::vector<QRectF> Marks() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateMask();
    QRectF StatusBar() const;
    QRectF Battery() const;
    QRectF Indicator() const;

    Forms::Thickness insets_;
};

} // namespace Platform::Desktop
