#include "platform/media/CameraError.h"
#include "platform/media/ExifMetadata.h"
#include "platform/media/SamplePhotoSource.h"
#include "platform/media/ScriptedImageSource.h"
#include "tests/platform/media/ImageFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace Platform::Media;

namespace {

// A clock that moves only when told to.
struct StoppedClock {
    std::shared_ptr<std::chrono::steady_clock::time_point> Now =
        std::make_shared<std::chrono::steady_clock::time_point>();
    SamplePhotoSource::Clock Reader() const
    {
        return [now = Now] { return *now; };
    }
    void Advance(std::chrono::milliseconds by) { *Now += by; }
};

TEST(SamplePhotoSourceTest, ShipsPhotosInSeveralOrientationsAndGoesRound)
{
    StoppedClock clock;
    SamplePhotoSource camera(SamplePhotoSource::DefaultFolder(), clock.Reader());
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

// The viewfinder sweeps over every photo, one ViewfinderPeriod each; a capture starts the sweep over at the photo
// the next capture takes, so the first photo (the shipping label) comes round again after any capture.
TEST(SamplePhotoSourceTest, ViewfinderShowsEveryPhotoInTurnWhateverWasTaken)
{
    StoppedClock clock;
    SamplePhotoSource camera(SamplePhotoSource::DefaultFolder(), clock.Reader());
    std::vector<std::vector<std::uint8_t>> photos;
    for (int i = 0; i < 5; ++i)
        photos.push_back(camera.CaptureAsync().Result());
    // Round again: the next capture takes the first photo, and so does the viewfinder now.
    const auto period = SamplePhotoSource::ViewfinderPeriod;
    const struct {
        std::chrono::milliseconds After;
        std::size_t Shows;
    } sweep[] = {{period / 2, 0}, {period / 2, 1}, {period, 2}, {period, 3}, {period, 4}, {period, 0}};
    for (const auto& step : sweep) {
        clock.Advance(step.After);
        EXPECT_EQ(camera.ViewfinderFrame(), photos[step.Shows]) << "photo " << step.Shows;
    }

    // A photo taken now: the sweep starts over at the photo after it and comes round to the first one.
    clock.Advance(period / 2);
    EXPECT_EQ(camera.CaptureAsync().Result(), photos[0]);
    EXPECT_EQ(camera.ViewfinderFrame(), photos[1]);
    clock.Advance(period * 4 - std::chrono::milliseconds(1));
    EXPECT_EQ(camera.ViewfinderFrame(), photos[4]);
    clock.Advance(std::chrono::milliseconds(1));
    EXPECT_EQ(camera.ViewfinderFrame(), photos[0]);
    EXPECT_EQ(camera.CaptureAsync().Result(), photos[1]) << "the viewfinder does not change what is taken";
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
