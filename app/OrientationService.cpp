#include "app/OrientationService.h"

#include "app/Texts.h"
#include "platform/ios/UIDevice.h"

namespace {

void SetDeviceOrientation(int value)
{
    using namespace Platform::iOS;
    UIDevice::CurrentDevice().SetValueForKey(NSNumber::FromInt32(value), Texts::DeviceOrientationKey);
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
