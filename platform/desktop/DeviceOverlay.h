#pragma once

#include "platform/forms/Thickness.h"

#include <QWidget>

namespace Platform::Desktop {

// What the phone itself draws over the app: the status bar (time and battery) in the top safe-area inset and
// the home indicator in the bottom one. Touches pass through it.
class DeviceOverlay final : public QWidget {
public:
    explicit DeviceOverlay(QWidget* parent);
    void SetInsets(const Forms::Thickness& insets);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Forms::Thickness insets_;
};

} // namespace Platform::Desktop
