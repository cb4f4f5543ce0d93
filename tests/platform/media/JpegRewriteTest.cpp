#include "platform/media/ExifMetadata.h"
#include "platform/media/ImageDrawing.h"
#include "platform/media/ImageError.h"
#include "platform/media/JpegCodec.h"
#include "platform/media/JpegRewrite.h"
#include "tests/platform/media/ImageFixtures.h"

#include <gtest/gtest.h>

#include <cstdio> // before jpeglib.h, which uses FILE
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace Fixtures;
using namespace Platform::Media;

namespace {

// Pixels no encoder or scaler can treat as flat, the same for a seed on every run.
Bitmap Noise(int width, int height, std::uint32_t seed) {
    Bitmap noise(width, height);
    for (auto& byte : noise.Pixels) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return noise;
}

// Buffers come from the heap (their pages mapped up front in one call from 64 KB, when asked) or from huge
// pages, by size and by when their pages are wanted; whichever, new bytes are zero, and memory moved or reused
// keeps what it can take.
TEST(ByteBufferTest, EveryKindOfBufferStartsZeroAndKeepsItsMemoryWhenMovedAndReused)
{
    using Pages = ByteBuffer::Pages;
    const std::pair<std::size_t, Pages> cases[] = {
        {100, Pages::UpFront},         {(64 << 10) - 1, Pages::UpFront}, {64 << 10, Pages::UpFront},
        {(300 << 10) + 5, Pages::UpFront}, {(300 << 10) + 5, Pages::OnFirstTouch}, {(3 << 20) + 7, Pages::UpFront},
        {(3 << 20) + 7, Pages::OnFirstTouch},
    };
    for (const auto& [size, pages] : cases) {
        SCOPED_TRACE(std::to_string(size) + (pages == Pages::UpFront ? " up front" : " on first touch"));
        ByteBuffer buffer(size, pages);
        ASSERT_EQ(buffer.size(), size);
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0; }));
        const std::size_t capacity = buffer.Capacity();
        EXPECT_GE(capacity, size);
        std::fill(buffer.begin(), buffer.end(), std::uint8_t{0xA5});

        ByteBuffer moved(std::move(buffer));
        EXPECT_EQ(moved.Capacity(), capacity);
        const std::uint8_t* memory = moved.data();
        ByteBuffer reused = ByteBuffer::Reuse(std::move(moved), capacity);
        EXPECT_EQ(reused.data(), memory) << "the whole capacity fits the memory held";
        EXPECT_EQ(reused[size - 1], 0xA5) << "reused bytes are left as they were";
        reused[capacity - 1] = 1;
        const ByteBuffer fresh = ByteBuffer::Reuse(std::move(reused), capacity + 1);
        EXPECT_EQ(fresh.size(), capacity + 1);
        EXPECT_TRUE(std::all_of(fresh.begin(), fresh.end(), [](std::uint8_t b) { return b == 0; }));
    }
}

TEST(ExifMetadataTest, ReadsEveryRecordedOrientationAndRefusesOthers)
{
    const auto jpeg = EncodeJpeg(StoredQuadrants(32, 16, 1), 90);
    EXPECT_EQ(ReadOrientation(jpeg), ImageOrientation::Up) << "no EXIF block";
    const ImageOrientation expected[] = {ImageOrientation::Up, ImageOrientation::UpMirrored, ImageOrientation::Down,
                                         ImageOrientation::DownMirrored, ImageOrientation::LeftMirrored,
                                         ImageOrientation::Right, ImageOrientation::RightMirrored,
                                         ImageOrientation::Left};
    for (int value = 1; value <= 8; ++value) {
        EXPECT_EQ(ReadOrientation(WithApp1(jpeg, OrientationExif(value))), expected[value - 1]) << value;
        const auto written = EncodeJpeg(StoredQuadrants(32, 16, 1), 90, MakeExifPayload(expected[value - 1]));
        EXPECT_EQ(ReadOrientation(written), expected[value - 1]) << "written for " << value;
    }
    EXPECT_THROW(ReadOrientation(WithApp1(jpeg, OrientationExif(9))), ImageError);
    EXPECT_THROW(ReadOrientation(WithApp1(jpeg, OrientationExif(0))), ImageError);
}

TEST(JpegCodecTest, DecodesAtTheSmallestDctScaleThatCoversTheBound)
{
    const auto jpeg = EncodeJpeg(Bitmap(4032, 3024), 50);
    struct Case {
        int MinWidth, MinHeight, Width, Height;
    };
    for (const Case c : {Case{0, 0, 4032, 3024}, Case{2500, 1875, 2520, 1890}, Case{2016, 1512, 2016, 1512},
                         Case{1250, 938, 1512, 1134}, Case{100, 100, 504, 378}}) {
        const Bitmap decoded = DecodeJpeg(jpeg, c.MinWidth, c.MinHeight);
        EXPECT_EQ(decoded.Width, c.Width) << c.MinWidth;
        EXPECT_EQ(decoded.Height, c.Height) << c.MinWidth;
    }
}

// The scaler reads rows one at a time; they must be exactly the whole decode's pixels at the same scale, and a
// file must fail or pass the same way, with the same words.
TEST(JpegCodecTest, ReadingRowByRowGivesWhatTheWholeDecodeGives)
{
    const Bitmap noise = Noise(301, 203, 777);
    const auto subsampled = EncodeJpeg(noise, 50);
    const auto full = EncodeJpeg(noise, 95);
    // Bytes of the picture data spoilt: the decoder warns and goes on.
    auto spoilt = subsampled;
    std::fill(spoilt.begin() + static_cast<std::ptrdiff_t>(spoilt.size() / 2),
              spoilt.begin() + static_cast<std::ptrdiff_t>(spoilt.size() / 2 + 40), std::uint8_t{0x5A});
    // A second scan header in a single-scan picture: fatal once every row is out, but after a warning about
    // the data the marker cut short, so the picture stands.
    std::vector<std::uint8_t> twoScans(subsampled.begin(), subsampled.end());
    const std::uint8_t scanHeader[] = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00};
    twoScans.insert(twoScans.begin() + static_cast<std::ptrdiff_t>(twoScans.size() / 2), std::begin(scanHeader),
                    std::end(scanHeader));
    const std::vector<std::uint8_t> notJpeg{'G', 'I', 'F', '8', '9', 'a', 0, 0};

    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Jpeg;
        int MinWidth, MinHeight;
    };
    const Case cases[] = {
        {"4:2:0 full size", {subsampled.begin(), subsampled.end()}, 0, 0},
        {"4:2:0 at 5/8", {subsampled.begin(), subsampled.end()}, 180, 120},
        {"4:4:4 at 1/8", {full.begin(), full.end()}, 10, 10},
        {"4:4:4 at 3/4", {full.begin(), full.end()}, 220, 150},
        {"spoilt data", {spoilt.begin(), spoilt.end()}, 200, 100},
        {"two scans", twoScans, 0, 0},
        {"not a JPEG", notJpeg, 0, 0},
    };
    auto failure = [](auto&& decode) -> std::string {
        try {
            decode();
        } catch (const ImageError& error) {
            return error.what();
        }
        return "";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Bitmap whole;
        const std::string wholeFailure = failure([&] { whole = DecodeJpeg(c.Jpeg, c.MinWidth, c.MinHeight); });
        Bitmap rows;
        const std::string rowsFailure = failure([&] {
            JpegRowReader reader(c.Jpeg, c.MinWidth, c.MinHeight);
            rows = Bitmap(reader.Width(), reader.Height());
            for (int y = 0; y < rows.Height; ++y)
                reader.ReadRow(rows.Row(y));
        });
        EXPECT_EQ(rowsFailure, wholeFailure);
        if (!wholeFailure.empty())
            continue;
        ASSERT_EQ(rows.Width, whole.Width);
        ASSERT_EQ(rows.Height, whole.Height);
        EXPECT_TRUE(std::equal(rows.Pixels.begin(), rows.Pixels.end(), whole.Pixels.begin()));

        // Rows passed over leave the ones after as a reading of every row gives them: at the picture's edges,
        // inside and at the edge of an MCU row (where 4:2:0 chroma is upsampled from the row above), and up to
        // the last, which a skip never passes.
        for (const int skipped : {1, 7, 8, 15, 16, 17, rows.Height / 2, rows.Height - 1, rows.Height + 5}) {
            SCOPED_TRACE("skipping " + std::to_string(skipped) + " of " + std::to_string(rows.Height));
            JpegRowReader reader(c.Jpeg, c.MinWidth, c.MinHeight);
            reader.SkipRows(skipped);
            const int first = std::min(skipped, rows.Height - 1);
            std::vector<std::uint8_t> row(static_cast<std::size_t>(rows.Width) * Bitmap::Channels);
            for (int y = first; y < rows.Height; ++y) {
                reader.ReadRow(row.data());
                ASSERT_TRUE(std::equal(row.begin(), row.end(), whole.Row(y))) << "row " << y;
            }
            EXPECT_THROW(reader.ReadRow(row.data()), ImageError) << "no rows are left";
        }
    }
}

// A picture from a quarter megapixel up is decoded and scaled in parts at once, each part reading through the
// picture data above its own rows; the parts must give the single pass's picture, pixel for pixel, in every
// orientation and at every scale, and a damaged file must come out or fail the same way.
TEST(JpegRewriteTest, DecodingInPartsAtOnceGivesTheSinglePassPicture)
{
    const Bitmap noise = Noise(1000, 803, 4242);
    const auto subsampled = EncodeJpeg(noise, 50);
    const auto full = EncodeJpeg(noise, 95);
    auto spoilt = subsampled;
    std::fill(spoilt.begin() + static_cast<std::ptrdiff_t>(spoilt.size() * 3 / 4),
              spoilt.begin() + static_cast<std::ptrdiff_t>(spoilt.size() * 3 / 4 + 40), std::uint8_t{0x5A});
    std::vector<std::uint8_t> twoScans(subsampled.begin(), subsampled.end());
    const std::uint8_t scanHeader[] = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00};
    twoScans.insert(twoScans.begin() + static_cast<std::ptrdiff_t>(twoScans.size() / 4), std::begin(scanHeader),
                    std::end(scanHeader));
    const std::vector<std::uint8_t> cut(subsampled.begin(),
                                        subsampled.begin() + static_cast<std::ptrdiff_t>(subsampled.size() * 2 / 3));

    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Jpeg;
        int ExifValue;
        int MaxSide;
    };
    const Case cases[] = {
        {"4:2:0 full size, upright", {subsampled.begin(), subsampled.end()}, 1, 0},
        {"4:2:0 at 5/8 and resampled, turned right", {subsampled.begin(), subsampled.end()}, 6, 600},
        {"4:4:4 at 3/4 and resampled, turned left", {full.begin(), full.end()}, 8, 720},
        {"4:4:4 full size, upside down and mirrored", {full.begin(), full.end()}, 4, 0},
        {"spoilt data in the lower part", {spoilt.begin(), spoilt.end()}, 6, 600},
        {"a second scan header in the upper part", twoScans, 1, 0},
        {"cut short", cut, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto photo = WithApp1(c.Jpeg, OrientationExif(c.ExifValue));
        auto decode = [&](int parts, Bitmap& into) -> std::string {
            try {
                into = DecodeUpright(photo, c.MaxSide, parts);
            } catch (const ImageError& error) {
                return error.what();
            }
            return "";
        };
        Bitmap single;
        const std::string singleFailure = decode(1, single);
        for (const int parts : {2, 3}) {
            SCOPED_TRACE(std::to_string(parts) + " parts");
            Bitmap split;
            EXPECT_EQ(decode(parts, split), singleFailure);
            ASSERT_EQ(split.Width, single.Width);
            ASSERT_EQ(split.Height, single.Height);
            EXPECT_TRUE(std::equal(split.Pixels.begin(), split.Pixels.end(), single.Pixels.begin()));
        }
    }
}

// The library's own single encode of the whole picture with a restart marker every restartInterval MCUs (0:
// none), with the encoder's settings: JFIF, the standard tables, 4:2:0 below quality 90, the fast DCT below 96.
std::vector<std::uint8_t> EncodeWithRestarts(const Bitmap& bitmap, int quality, unsigned int restartInterval)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &output, &size);
    info.image_width = static_cast<JDIMENSION>(bitmap.Width);
    info.image_height = static_cast<JDIMENSION>(bitmap.Height);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.dct_method = quality >= 96 ? JDCT_ISLOW : JDCT_IFAST;
    info.restart_interval = restartInterval;
    const int factor = quality >= 90 ? 1 : 2;
    info.comp_info[0].h_samp_factor = factor;
    info.comp_info[0].v_samp_factor = factor;
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < bitmap.Height; ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(bitmap.Row(y));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(output, output + size);
    jpeg_destroy_compress(&info);
    std::free(output);
    return bytes;
}

// A picture encoded in stretches at once is, byte for byte, the library's single encode with one restart
// interval a stretch, so any decoder reads it, and its pixels are those of the encode without restarts (a
// restart only resets the DC prediction). Heights that are not whole MCU rows, more parts than MCU rows, more
// than eight stretches (the marker numbers cycle), and pictures too small or too wide to split.
TEST(JpegCodecTest, EncodingInStretchesAtOnceIsTheSingleEncodeWithRestarts)
{
    struct Case {
        const char* Name;
        Bitmap Picture;
        int Quality, Parts;
        int StretchMcuRows; // 0: encoded whole, without restart markers
    };
    const Case cases[] = {
        {"4:2:0, 13 MCU rows in 2", Noise(301, 203, 1), 85, 2, 7},
        {"4:4:4, 26 MCU rows in 4", Noise(301, 203, 2), 95, 4, 7},
        {"12 stretches", Noise(64, 192, 3), 85, 12, 1},
        {"3 MCU rows in 4 parts", Noise(120, 40, 4), 85, 4, 1},
        {"accurate DCT, last stretch of 2 rows", Noise(300, 10, 5), 97, 2, 1},
        {"one MCU row", Noise(300, 16, 6), 85, 4, 0},
        {"a stretch too wide for a restart interval", Bitmap(8200, 1040), 95, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int mcu = c.Quality >= 90 ? 8 : 16;
        const unsigned int interval = static_cast<unsigned int>(c.StretchMcuRows * ((c.Picture.Width + mcu - 1) / mcu));
        const ByteBuffer split = EncodeJpeg(c.Picture, c.Quality, {}, c.Parts);
        const std::vector<std::uint8_t> expected = EncodeWithRestarts(c.Picture, c.Quality, interval);
        EXPECT_TRUE(std::equal(split.begin(), split.end(), expected.begin(), expected.end()));
        const Bitmap decoded = DecodeJpeg(split);
        const Bitmap whole = DecodeJpeg(EncodeJpeg(c.Picture, c.Quality));
        ASSERT_EQ(decoded.Width, c.Picture.Width);
        ASSERT_EQ(decoded.Height, c.Picture.Height);
        EXPECT_TRUE(std::equal(decoded.Pixels.begin(), decoded.Pixels.end(), whole.Pixels.begin(), whole.Pixels.end()));
    }

    // The EXIF segment comes first, then the joined picture as it is without one.
    const Bitmap picture = Noise(200, 100, 7);
    const ByteBuffer bare = EncodeJpeg(picture, 85, {}, 2);
    const ByteBuffer recorded = EncodeJpeg(picture, 85, MakeExifPayload(ImageOrientation::Right), 2);
    EXPECT_EQ(ReadOrientation(recorded), ImageOrientation::Right);
    ASSERT_GT(recorded.size(), bare.size());
    EXPECT_TRUE(std::equal(bare.begin() + 2, bare.end(), recorded.end() - static_cast<std::ptrdiff_t>(bare.size() - 2)));
}

TEST(JpegRewriteTest, BoundedSizeKeepsTheAspectRatio)
{
    struct Case {
        int Width, Height, Max, ExpectedWidth, ExpectedHeight;
    };
    for (const Case c : {Case{4032, 3024, 2500, 2500, 1875}, Case{3024, 4032, 2500, 1875, 2500},
                         Case{3000, 3000, 2500, 2500, 2500}, Case{2500, 1000, 2500, 2500, 1000},
                         Case{2000, 3000, 2500, 1667, 2500}, Case{10000, 2, 2500, 2500, 1},
                         Case{4000, 3000, 0, 4000, 3000}}) {
        const PixelSize size = BoundedSize(c.Width, c.Height, c.Max);
        EXPECT_EQ(size.Width, c.ExpectedWidth) << c.Width << "x" << c.Height;
        EXPECT_EQ(size.Height, c.ExpectedHeight) << c.Width << "x" << c.Height;
    }
}

TEST(JpegRewriteTest, ResamplingKeepsFlatColoursExactAndEdgesInPlace)
{
    Bitmap halves(400, 300);
    for (int y = 0; y < halves.Height; ++y)
        for (int x = 0; x < halves.Width; ++x)
            std::memcpy(halves.At(x, y), x < 200 ? "\x10\x80\xF0" : "\xF0\x80\x10", 3);

    const Bitmap scaled = Resample(halves, 250, 111);

    ASSERT_EQ(scaled.Width, 250);
    ASSERT_EQ(scaled.Height, 111);
    for (int y : {0, 55, 110}) {
        EXPECT_EQ(std::memcmp(scaled.At(0, y), "\x10\x80\xF0", 3), 0);
        EXPECT_EQ(std::memcmp(scaled.At(120, y), "\x10\x80\xF0", 3), 0);
        EXPECT_EQ(std::memcmp(scaled.At(130, y), "\xF0\x80\x10", 3), 0);
        EXPECT_EQ(std::memcmp(scaled.At(249, y), "\xF0\x80\x10", 3), 0);
    }
}

// The blend takes a row in blocks as wide as the processor allows, then narrower ones, then byte by byte. A
// pass down the rows keeps each column to itself, so a stretch of columns blended inside a wide row must give
// the bytes the same stretch gives as a row of its own, whichever blocks each byte fell in.
TEST(ImageDrawingTest, BlendingDownGivesEachColumnTheSameBytesWhereverItFallsInTheRow)
{
    const Bitmap wide = Noise(120, 90, 777);
    const Bitmap scaled = Resample(wide, wide.Width, 61);
    for (const auto& [from, columns] : {std::pair{0, 1}, std::pair{0, 5}, std::pair{3, 6}, std::pair{0, 11},
                                        std::pair{7, 22}, std::pair{1, 43}, std::pair{20, 100}, std::pair{0, 120}}) {
        Bitmap stretch(columns, wide.Height);
        for (int y = 0; y < wide.Height; ++y)
            std::memcpy(stretch.Row(y), wide.At(from, y), static_cast<std::size_t>(columns) * Bitmap::Channels);
        const Bitmap alone = Resample(stretch, columns, scaled.Height);
        for (int y = 0; y < scaled.Height; ++y)
            ASSERT_EQ(std::memcmp(alone.Row(y), scaled.At(from, y), static_cast<std::size_t>(columns) * Bitmap::Channels), 0)
                << columns << " columns from " << from << ", row " << y;
    }
}

// Every pixel lands where the orientation's own map puts it, at sizes that end inside the turn's bands and
// in single rows and columns, where a turn that moves more bytes than a pixel would spill over its edges.
TEST(ImageDrawingTest, DrawingUprightPutsEveryPixelWhereTheOrientationSays)
{
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{1, 70}, std::pair{70, 1}, std::pair{2, 65},
                                        std::pair{129, 64}, std::pair{67, 131}}) {
        const Bitmap stored = Noise(width, height, static_cast<std::uint32_t>(width * 1000 + height));
        for (int exifValue = 1; exifValue <= 8; ++exifValue) {
            const ImageOrientation orientation = OrientationFromExif(exifValue);
            const Bitmap upright = DrawUpright(stored, orientation);
            Bitmap expected(upright.Width, upright.Height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const PixelPosition p = UprightPosition(orientation, x, y, width, height);
                    std::memcpy(expected.At(p.X, p.Y), stored.At(x, y), Bitmap::Channels);
                }
            EXPECT_TRUE(std::equal(upright.Pixels.begin(), upright.Pixels.end(), expected.Pixels.begin()))
                << width << "x" << height << ", EXIF orientation " << exifValue;
        }
    }
}

TEST(ImageDrawingTest, ScalingUprightLandsEveryOrientationUpright)
{
    for (int exifValue = 1; exifValue <= 8; ++exifValue) {
        const Bitmap stored = StoredQuadrants(192, 128, exifValue);
        const Bitmap upright = ScaleUpright(stored, stored.Width * 3 / 4, stored.Height * 3 / 4,
                                            OrientationFromExif(exifValue));
        EXPECT_EQ(upright.Width, 144) << exifValue;
        EXPECT_EQ(upright.Height, 96) << exifValue;
        EXPECT_EQ(UprightMismatch(upright), "") << "EXIF orientation " << exifValue;
    }
}

// The scaler reuses its row and band memory from band to band; none of what that memory held may show, and
// cutting the picture into bands must not change a pixel. Pictures this size live in mapped memory, as a
// photo's do. The reference takes the passes one at a time through the public calls, each into new memory:
// stored height, a transpose that brings the rows into the columns, stored width, back, then upright. Every
// orientation scales the same stored pixels, so its result is exactly the upright turn of the others'.
TEST(ImageDrawingTest, ScalingUprightInReusedMemoryEqualsThePassesOneByOne)
{
    const Bitmap stored = Noise(1200, 900, 12345);
    for (const auto& [width, height] : {std::pair{1000, 700}, std::pair{1200, 800}, std::pair{900, 900}}) {
        const Bitmap columns = Resample(stored, stored.Width, height);
        const Bitmap turn = DrawUpright(columns, ImageOrientation::LeftMirrored);
        const Bitmap scaled = DrawUpright(Resample(turn, turn.Width, width), ImageOrientation::LeftMirrored);
        for (int exifValue = 1; exifValue <= 8; ++exifValue) {
            const ImageOrientation orientation = OrientationFromExif(exifValue);
            const Bitmap expected = DrawUpright(scaled, orientation);
            const Bitmap upright = ScaleUpright(stored, width, height, orientation);
            ASSERT_EQ(upright.Width, expected.Width) << exifValue;
            ASSERT_EQ(upright.Height, expected.Height) << exifValue;
            EXPECT_TRUE(std::equal(upright.Pixels.begin(), upright.Pixels.end(), expected.Pixels.begin()))
                << "EXIF orientation " << exifValue << ", " << width << "x" << height;
        }
    }
}

// The camera's mode: pixels as stored, the orientation recorded again, the maker kept.
TEST(JpegRewriteTest, KeepingTheStoredOrientationRecordsItAgain)
{
    const auto photo = WithApp1(EncodeJpeg(StoredQuadrants(300, 400, 6), 95), CameraExif(6));

    const RewrittenJpeg kept = RewriteJpeg(photo, {.MaxSide = 200, .Quality = 90, .Upright = false, .KeepMetadata = true});
    EXPECT_EQ(ReadOrientation(kept.Jpeg), ImageOrientation::Right);
    EXPECT_EQ(MakerOf(kept.Jpeg), "Fieldcam");
    const Bitmap stored = DecodeJpeg(kept.Jpeg);
    EXPECT_EQ(stored.Width, 200);
    EXPECT_EQ(stored.Height, 150);
    EXPECT_EQ(UprightMismatch(DrawUpright(stored, ImageOrientation::Right)), "");

    const RewrittenJpeg bare = RewriteJpeg(photo, {.MaxSide = 0, .Quality = 90, .Upright = false});
    EXPECT_EQ(ReadOrientation(bare.Jpeg), ImageOrientation::Right) << "the orientation is never dropped";
    EXPECT_EQ(MakerOf(bare.Jpeg), "");

    const RewrittenJpeg upright = RewriteJpeg(photo, {.Quality = 90, .Upright = true, .KeepMetadata = true});
    EXPECT_EQ(ReadOrientation(upright.Jpeg), ImageOrientation::Up);
    EXPECT_EQ(MakerOf(upright.Jpeg), "Fieldcam");
    EXPECT_EQ(UprightMismatch(DecodeJpeg(upright.Jpeg)), "");
}

} // namespace
