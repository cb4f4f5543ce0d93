#pragma once

namespace Platform::iOS {

// Distances in points from each edge of the screen that the interface keeps clear (the notch, the home
// indicator).
struct UIEdgeInsets {
    double Top = 0;
    double Left = 0;
    double Bottom = 0;
    double Right = 0;

    friend bool operator==(const UIEdgeInsets&, const UIEdgeInsets&) = default;
};

} // namespace Platform::iOS
