#include "app/ImageScaler.h"

#include "app/Texts.h"
#include "platform/media/ExifMetadata.h"
#include "platform/media/ImageError.h"
#include "platform/media/JpegCodec.h"
#include "tests/platform/media/ImageFixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace Fixtures;
using Platform::Media::DecodeJpeg;
using Platform::Media::FindExifPayload;
using Platform::Media::ImageError;

namespace {

struct SizeCase {
    const char* Name;
    int UprightWidth;
    int UprightHeight;
    int ExifValue;
    int ExpectedWidth;
    int ExpectedHeight;
    bool ExpectedLandscape; // of the stored bitmap
};

class ImageScalerSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(ImageScalerSizeTest, BoundsTheLongerSideAndDrawsUpright)
{
    const SizeCase& c = GetParam();
    TemporaryFolder folder;
    const auto path = folder / "photo.jpg";
    WriteFile(path, QuadrantPhoto(c.UprightWidth, c.UprightHeight, c.ExifValue, 90));

    const ImageScaleResult result = ImageScaler().ScaleAndRotate(path.string());

    EXPECT_TRUE(result.Succeeded);
    EXPECT_EQ(result.IsLandscape, c.ExpectedLandscape);
    const auto written = ReadFile(path);
    EXPECT_TRUE(FindExifPayload(written).empty()) << "no orientation may be left in the file";
    const auto upright = DecodeJpeg(written);
    EXPECT_EQ(upright.Width, c.ExpectedWidth);
    EXPECT_EQ(upright.Height, c.ExpectedHeight);
    EXPECT_EQ(UprightMismatch(upright), "");
}

// Upright sizes: a photo recorded Right (EXIF 6) of a 4032 x 3024 bitmap is a 3024 x 4032 upright picture.
INSTANTIATE_TEST_SUITE_P(Cases, ImageScalerSizeTest, testing::Values(
    SizeCase{"PhoneLandscapeBitmapRecordedRight", 3024, 4032, 6, 1875, 2500, true},
    SizeCase{"SquareUp", 3000, 3000, 1, 2500, 2500, false},
    SizeCase{"WithinBoundKeepsItsSize", 2500, 1000, 1, 2500, 1000, true},
    SizeCase{"NoExifIsUp", 2600, 1300, 0, 2500, 1250, true},
    SizeCase{"PortraitRecordedDownTurnsHalfATurn", 2000, 3000, 3, 1667, 2500, false},
    SizeCase{"UpMirroredComesOutUnmirrored", 3200, 2400, 2, 2500, 1875, true}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.Name); });

class ImageScalerOrientationTest : public testing::TestWithParam<int> {};

TEST_P(ImageScalerOrientationTest, EveryOrientationLandsUpright)
{
    const int exifValue = GetParam();
    TemporaryFolder folder;
    const auto path = folder / "small.jpg";
    WriteFile(path, QuadrantPhoto(96, 64, exifValue));

    const ImageScaleResult result = ImageScaler().ScaleAndRotate(path.string());

    EXPECT_TRUE(result.Succeeded);
    EXPECT_EQ(result.IsLandscape, !Transposes(exifValue)) << "the stored bitmap decides, not the upright one";
    const auto upright = DecodeJpeg(ReadFile(path));
    EXPECT_EQ(upright.Width, 96);
    EXPECT_EQ(upright.Height, 64);
    EXPECT_EQ(UprightMismatch(upright), "") << "EXIF orientation " << exifValue;
}

INSTANTIATE_TEST_SUITE_P(ExifValues, ImageScalerOrientationTest, testing::Range(1, 9),
                         [](const testing::TestParamInfo<int>& info) { return "Exif" + std::to_string(info.param); });

TEST(ImageScalerTest, FilesItCannotUseFailAndStayUntouched)
{
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
    };
    const auto photo = QuadrantPhoto(96, 64, 1);
    const std::vector<Case> cases{
        {"text", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
        {"empty", {}},
        {"truncated header", {photo.begin(), photo.begin() + 20}},
        {"orientation 9", WithApp1(photo, OrientationExif(9))},
        {"orientation 0", WithApp1(photo, OrientationExif(0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TemporaryFolder folder;
        const auto path = folder / "photo.jpg";
        WriteFile(path, c.Bytes);

        EXPECT_THROW(ImageScaler().ScaleAndRotate(path.string()), ImageError);

        EXPECT_EQ(ReadFile(path), c.Bytes);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"photo.jpg"});
    }
}

TEST(ImageScalerTest, AnOrientationOutsideTheEightFailsWithTheFixedMessage)
{
    TemporaryFolder folder;
    const auto path = folder / "photo.jpg";
    WriteFile(path, WithApp1(QuadrantPhoto(96, 64, 1), OrientationExif(9)));
    try {
        ImageScaler().ScaleAndRotate(path.string());
        FAIL() << "orientation 9 must fail";
    } catch (const ImageError& error) {
        EXPECT_STREQ(error.what(), Texts::OrientationErrorMessage);
    }
}

TEST(ImageScalerTest, MissingFileFails)
{
    TemporaryFolder folder;
    EXPECT_THROW(ImageScaler().ScaleAndRotate((folder / "none.jpg").string()), ImageError);
    EXPECT_TRUE(folder.Names().empty());
}

// The write used to go straight over the photo and report success whatever happened: a full disk left a
// truncated photo, the only copy. A file-size limit makes the write fail for real (also for root).
TEST(ImageScalerTest, FailedWriteKeepsTheOriginalAndReportsTheError)
{
    TemporaryFolder folder;
    const auto path = folder / "photo.jpg";
    const auto photo = QuadrantPhoto(3000, 2000, 6);
    WriteFile(path, photo);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    bool threw = false;
    try {
        ImageScaler().ScaleAndRotate(path.string());
    } catch (const ImageError&) {
        threw = true;
    }

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(threw);
    EXPECT_EQ(ReadFile(path), photo);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"photo.jpg"}) << "the partial file is removed";
}

} // namespace
