/*
 * Holds the state of the one simulated device behind a mutex. SetValueForKey checks and stores an
 * orientation, then prompts the running application, which reads it back through Orientation.
 * Changed insets are only stored, with no notice to the application.
 */
#include "platform/ios/UIDevice.h"

#include "platform/ios/UIApplication.h"

#include <stdexcept>
#include <string>

namespace Platform::iOS {

UIDevice& UIDevice::CurrentDevice() {
    static UIDevice device;
    return device;
}

UIDeviceOrientation UIDevice::Orientation() const {
    std::lock_guard lock(mutex_);
    return orientation_;
}

void UIDevice::SetValueForKey(NSNumber value, std::string_view key) {
    if (key != OrientationKey)
        throw std::invalid_argument("UIDevice has no key '" + std::string(key) + "'");
    auto number = value.Int32Value();
    // Tested before the cast, so -1 or 7 throws and the earlier orientation stays.
    if (number < static_cast<int>(UIDeviceOrientation::Unknown)
        || number > static_cast<int>(UIDeviceOrientation::FaceDown))
        throw std::out_of_range(std::to_string(number) + " is no device orientation");
    {
        std::lock_guard lock(mutex_);
        orientation_ = static_cast<UIDeviceOrientation>(number);
    }
    // The lock must be released by now: the application calls Orientation on this thread, which
    // takes the same mutex.
    if (auto application = UIApplication::SharedApplication())
        application->AttemptRotationToDeviceOrientation();
}

UIEdgeInsets UIDevice::SafeAreaInsets() const {
    std::lock_guard lock(mutex_);
    return safeAreaInsets_;
}

void UIDevice::SetSafeAreaInsets(UIEdgeInsets insets) {
    std::lock_guard lock(mutex_);
    safeAreaInsets_ = insets;
}

void UIDevice::ResetForTesting() {
    std::lock_guard lock(mutex_);
    orientation_ = UIDeviceOrientation::Portrait;
    safeAreaInsets_ = DefaultSafeAreaInsets;
}

} // namespace Platform::iOS
