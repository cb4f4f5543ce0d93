#include "platform/media/CameraError.h"
#include "platform/media/ExifMetadata.h"
#include "platform/media/SamplePhotoSource.h"
#include "platform/media/ScriptedImageSource.h"
#include "tests/platform/media/ImageFixtures.h"

#include <gtest/gtest.h>

using namespace Platform::Media;

namespace {

TEST(SamplePhotoSourceTest, ShipsPhotosInSeveralOrientationsAndGoesRound)
{
    SamplePhotoSource camera;
    ASSERT_TRUE(camera.HasCamera());
    // The label, the four parcels, and round again.
    const ImageOrientation expected[] = {ImageOrientation::Up,   ImageOrientation::Up,   ImageOrientation::Right,
                                         ImageOrientation::Down, ImageOrientation::Left, ImageOrientation::Up};
    for (ImageOrientation orientation : expected) {
        const auto viewfinder = camera.ViewfinderFrame();
        const auto photo = camera.CaptureAsync().Result();
        EXPECT_EQ(ReadOrientation(photo), orientation);
        ASSERT_TRUE(viewfinder.has_value());
        EXPECT_EQ(*viewfinder, photo) << "the viewfinder shows what the next capture takes";
    }
}

TEST(SamplePhotoSourceTest, AFolderWithoutPhotosIsNoCamera)
{
    Fixtures::TemporaryFolder folder;
    Fixtures::WriteFile(folder / "notes.txt", {'x'});
    SamplePhotoSource camera(folder.Path());
    EXPECT_FALSE(camera.HasCamera());
    EXPECT_FALSE(camera.ViewfinderFrame().has_value());
    EXPECT_THROW(camera.CaptureAsync().Result(), CameraError);
}

TEST(ScriptedImageSourceTest, CapturesTakeTheAnswersInOrder)
{
    ScriptedImageSource camera;
    camera.TakePhoto({1, 2, 3}); // answered before the capture starts
    EXPECT_EQ(camera.CaptureAsync().Result(), (std::vector<std::uint8_t>{1, 2, 3}));

    const auto waiting = camera.CaptureAsync();
    const auto second = camera.CaptureAsync();
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_EQ(camera.PendingCaptures(), 2u);

    camera.Cancel();
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_FALSE(second.IsCompleted());
    camera.Refuse("camera permission refused");
    EXPECT_TRUE(second.IsFaulted());
    try {
        second.Result();
        FAIL() << "a refusal is an error";
    } catch (const CameraError& error) {
        EXPECT_STREQ(error.what(), "camera permission refused");
    }
    EXPECT_EQ(camera.PendingCaptures(), 0u);
}

} // namespace
