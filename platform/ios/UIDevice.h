#pragma once

#include "platform/ios/NSNumber.h"
#include "platform/ios/UIEdgeInsets.h"
#include "platform/ios/UIInterfaceOrientation.h"

#include <mutex>
#include <string_view>

namespace Platform::iOS {

// The simulated device: how it is held and the screen's safe-area insets. It starts upright, as a phone with
// a notch and a home indicator (top 47, bottom 34); tests set other insets.
class UIDevice {
public:
    static constexpr std::string_view OrientationKey = "orientation";
    static constexpr UIEdgeInsets DefaultSafeAreaInsets{47, 0, 34, 0};

    [[nodiscard]] static UIDevice& CurrentDevice();

    [[nodiscard]] UIDeviceOrientation Orientation() const;

    // Key-value coding of the device's properties: OrientationKey takes a device orientation's number (0 to
    // 6). The running application then turns its interface if its delegate supports the new orientation.
    // Throws std::invalid_argument for an unknown key and std::out_of_range for a number that is no
    // orientation.
    void SetValueForKey(NSNumber value, std::string_view key);

    [[nodiscard]] UIEdgeInsets SafeAreaInsets() const;
    void SetSafeAreaInsets(UIEdgeInsets insets);

    // Back to upright with the default insets.
    void ResetForTesting();

private:
    UIDevice() = default;

    mutable std::mutex mutex_;
    UIDeviceOrientation orientation_ = UIDeviceOrientation::Portrait;
    UIEdgeInsets safeAreaInsets_ = DefaultSafeAreaInsets;
};

} // namespace Platform::iOS
