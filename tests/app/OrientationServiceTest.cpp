#include "app/OrientationService.h"

#include "platform/ios/UIDevice.h"

#include <gtest/gtest.h>

using Platform::iOS::NSNumber;
using Platform::iOS::UIDevice;
using Platform::iOS::UIDeviceOrientation;

namespace {

class OrientationServiceTest : public testing::TestWithParam<UIDeviceOrientation> {
protected:
    void SetUp() override
    {
        UIDevice::CurrentDevice().SetValueForKey(NSNumber::FromInt32(static_cast<int>(GetParam())),
                                                 UIDevice::OrientationKey);
    }
    void TearDown() override { UIDevice::CurrentDevice().ResetForTesting(); }
};

TEST_P(OrientationServiceTest, ForcesLandscapeAndPortraitWhateverTheDeviceWas)
{
    OrientationService service;
    service.ForceLandscape();
    EXPECT_EQ(static_cast<int>(UIDevice::CurrentDevice().Orientation()), 4);
    EXPECT_EQ(UIDevice::CurrentDevice().Orientation(), UIDeviceOrientation::LandscapeRight);

    UIDevice::CurrentDevice().SetValueForKey(NSNumber::FromInt32(static_cast<int>(GetParam())), UIDevice::OrientationKey);
    service.ForcePortrait();
    EXPECT_EQ(static_cast<int>(UIDevice::CurrentDevice().Orientation()), 1);
}

INSTANTIATE_TEST_SUITE_P(From, OrientationServiceTest,
                         testing::Values(UIDeviceOrientation::Portrait, UIDeviceOrientation::LandscapeLeft,
                                         UIDeviceOrientation::LandscapeRight, UIDeviceOrientation::FaceUp));

} // namespace
