#include "platform/scanner/FrameDecoder.h"
#include "platform/scanner/FrameSource.h"

#include "platform/media/SamplePhotoSource.h"
#include "tests/platform/media/ImageFixtures.h"
#include "tests/platform/scanner/FrameFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace Platform::Scanner;
using Platform::Media::Bitmap;

namespace {

ScanningOptions Code128Only(bool tryHarder)
{
    ScanningOptions options;
    options.PossibleFormats = {BarcodeFormat::Code128};
    if (tryHarder)
        options.TryHarder = true;
    return options;
}

struct FrameCase {
    const char* Name;
    std::function<Bitmap()> Frame;
    bool TryHarder;
    const char* Expected;
};

class FrameDecoderTest : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameDecoderTest, DecodesCode128)
{
    const FrameCase& c = GetParam();
    const auto result = FrameDecoder(Code128Only(c.TryHarder)).Decode(c.Frame());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Text, c.Expected);
    EXPECT_EQ(result->Format, BarcodeFormat::Code128);
}

// Photo-like frames hold the code under uneven light, soft focus and noise; the library's default binarizer
// alone reads none of them, so these pin the retries with the other binarizers.
INSTANTIATE_TEST_SUITE_P(Frames, FrameDecoderTest, testing::Values(
    FrameCase{"Plain", [] { return Frames::PlainCode128("PKG-4711"); }, false, "PKG-4711"},
    FrameCase{"PlainTurned20Degrees", [] { return Frames::Turned(Frames::PlainCode128("A1b2-C3"), 20); }, false, "A1b2-C3"},
    FrameCase{"PhotoLike1", [] { return Frames::PhotoLikeCode128("PKG-100231", 1); }, true, "PKG-100231"},
    FrameCase{"PhotoLike2", [] { return Frames::PhotoLikeCode128("70012345", 2); }, true, "70012345"},
    FrameCase{"PhotoLike3", [] { return Frames::PhotoLikeCode128("RET 9 / 17", 3); }, true, "RET 9 / 17"},
    FrameCase{"PhotoLikeTurned5Degrees", [] { return Frames::Turned(Frames::PhotoLikeCode128("PKG-4", 4), 5); }, true, "PKG-4"},
    FrameCase{"PhotoLikeQuarterTurned", [] { return Frames::QuarterTurned(Frames::PhotoLikeCode128("PKG-5", 5)); }, true, "PKG-5"}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.Name); });

TEST(FrameDecoderOtherTest, OnlyTheAskedForFormatsAreReported)
{
    struct Case {
        const char* Name;
        ZXing::BarcodeFormat Written;
        const char* Text;
        BarcodeFormat Expected;
    };
    for (const Case& c : {Case{"QR", ZXing::BarcodeFormat::QRCode, "PKG-4711", BarcodeFormat::QRCode},
                          Case{"EAN-13", ZXing::BarcodeFormat::EAN13, "4006381333931", BarcodeFormat::EAN13},
                          Case{"Code 39", ZXing::BarcodeFormat::Code39, "PKG4711", BarcodeFormat::Code39}}) {
        SCOPED_TRACE(c.Name);
        const Bitmap frame = Frames::PlainCode(c.Written, c.Text);
        EXPECT_FALSE(FrameDecoder(Code128Only(true)).Decode(frame).has_value());

        const auto any = FrameDecoder(ScanningOptions{}).Decode(frame);
        ASSERT_TRUE(any.has_value()) << "the frame itself is readable";
        EXPECT_EQ(any->Format, c.Expected);
        EXPECT_EQ(any->Text, c.Text);
    }
}

TEST(FrameDecoderOtherTest, FramesWithoutACodeGiveNothing)
{
    EXPECT_FALSE(FrameDecoder(Code128Only(true)).Decode(Frames::White(640, 480)).has_value());
    EXPECT_FALSE(FrameDecoder(Code128Only(true)).Decode(Bitmap()).has_value());
}

TEST(FrameSourceTest, StillFramesGoRound)
{
    StillFrameSource source({Frames::White(4, 4), Frames::White(8, 8)});
    EXPECT_EQ(source.NextFrame()->Width, 4);
    EXPECT_EQ(source.NextFrame()->Width, 8);
    EXPECT_EQ(source.NextFrame()->Width, 4);
    source.SetFrames({});
    EXPECT_FALSE(source.NextFrame().has_value());
}

TEST(FrameSourceTest, FolderFramesAreUprightAndSkipOtherFiles)
{
    Fixtures::TemporaryFolder folder;
    Fixtures::WriteFile(folder / "a.jpg", Fixtures::QuadrantPhoto(96, 64, 6));
    Fixtures::WriteFile(folder / "b.txt", {'n', 'o'});

    const auto source = StillFrameSource::FromFolder(folder.Path());
    const auto frame = source->NextFrame();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->Width, 96);
    EXPECT_EQ(Fixtures::UprightMismatch(*frame), "");
    EXPECT_EQ(source->NextFrame()->Width, 96) << "only the picture is shown";
}

// The shipped sample photos are a shipping label and parcels with a Code 128 label, stored as a camera held each
// way stores them.
TEST(FrameSourceTest, CameraFramesShowTheViewfinderUpright)
{
    // Its clock stands still: the viewfinder shows what the next capture takes until a capture moves it on.
    const auto now = std::chrono::steady_clock::now();
    using Platform::Media::SamplePhotoSource;
    auto camera = std::make_shared<SamplePhotoSource>(SamplePhotoSource::DefaultFolder(), [now] { return now; });
    CameraFrameSource frames(camera);
    const FrameDecoder decoder(Code128Only(true));
    const char* expected[] = {"00340123450000000017", "PKG-100231", "PKG-100232", "PKG-100233", "PKG-100234"};
    for (const char* code : expected) {
        const auto frame = frames.NextFrame();
        ASSERT_TRUE(frame.has_value());
        EXPECT_LE(std::max(frame->Width, frame->Height), FrameSource::ViewfinderSide);
        const auto result = decoder.Decode(*frame);
        ASSERT_TRUE(result.has_value()) << code;
        EXPECT_EQ(result->Text, code);
        (void)camera->CaptureAsync(); // the viewfinder moves on to the next photo
    }
}

} // namespace
