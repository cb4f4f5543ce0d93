#include "app/OrientationService.h"

#include "platform/ios/UIDevice.h"

#include <string_view>

namespace {

// FIXME: belongs in app/Texts.h as DeviceOrientationKey once that file exists.
constexpr std::string_view DeviceOrientationKey = "orientation";

void SetDeviceOrientation(int value)
{
    using namespace Platform::iOS;
    UIDevice::CurrentDevice().SetValueForKey(NSNumber::FromInt32(value), DeviceOrientationKey);
}

} // namespace

void OrientationService::ForceLandscape()
{
    SetDeviceOrientation(LandscapeValue);
}

void OrientationService::ForcePortrait()
{
    SetDeviceOrientation(PortraitValue);
}
