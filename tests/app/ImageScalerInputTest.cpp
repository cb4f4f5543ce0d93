// What the photo scaler refuses: anything but a whole JPEG photo in a regular file, within its size limits.
// Every refusal leaves the file (and what a link points to) exactly as it was.

#include "app/ImageScaler.h"
#include "platform/media/ImageError.h"
#include "tests/platform/media/ImageFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace Fixtures;
using Platform::Media::ImageError;

namespace {

// The photo with the frame header's sides replaced (and, when given, its frame marker).
std::vector<std::uint8_t> WithClaimedSize(std::vector<std::uint8_t> jpeg, int width, int height,
                                          std::uint8_t frameMarker = 0)
{
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            if (frameMarker)
                jpeg[i + 1] = frameMarker;
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height & 0xFF);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width & 0xFF);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no baseline frame header";
    return jpeg;
}

std::string RefusalOf(const std::filesystem::path& path)
{
    try {
        ImageScaler().ScaleAndRotate(path.string());
    } catch (const ImageError& error) {
        return error.what();
    }
    return "";
}

TEST(ImageScalerInputTest, AJpegWithMissingDataIsAnErrorAndTheFileStaysAsItWas)
{
    const auto photo = QuadrantPhoto(640, 480, 6);
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
    };
    const Case cases[] = {
        {"cut to half", {photo.begin(), photo.begin() + static_cast<std::ptrdiff_t>(photo.size() / 2)}},
        {"cut to 1 KB", {photo.begin(), photo.begin() + 1024}},
        {"only the end-of-image marker missing", {photo.begin(), photo.end() - 2}},
        {"headers only", {photo.begin(), photo.begin() + 20}},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        const auto path = folder / "photo.jpg";
        WriteFile(path, c.Bytes);
        EXPECT_NE(RefusalOf(path), "") << c.Name;
        EXPECT_EQ(ReadFile(path), c.Bytes) << c.Name;
    }
    // The whole photo, and one with bytes after its end, are fine.
    auto trailing = photo;
    trailing.insert(trailing.end(), {'t', 'a', 'i', 'l'});
    for (const auto& bytes : {photo, trailing}) {
        const auto path = folder / "whole.jpg";
        WriteFile(path, bytes);
        EXPECT_EQ(RefusalOf(path), "");
    }
}

TEST(ImageScalerInputTest, PicturesBeyondThePixelLimitAreRefusedBeforeDecoding)
{
    TemporaryFolder folder;
    const auto photo = QuadrantPhoto(64, 48, 1);
    const auto path = folder / "huge.jpg";
    const std::vector<std::uint8_t> claims[] = {
        WithClaimedSize(photo, 65000, 65000),
        WithClaimedSize(photo, 65535, 1600), // 105 megapixels
        WithClaimedSize(photo, 5000, 5000, 0xC2), // progressive: all coefficients are kept while decoding
    };
    for (const auto& bytes : claims) {
        WriteFile(path, bytes);
        // The structure check refuses it; a decoder's failure would say something else, after the memory was
        // taken.
        const std::string refusal = RefusalOf(path);
        EXPECT_NE(refusal.find("not a whole JPEG photo"), std::string::npos) << refusal;
        EXPECT_EQ(ReadFile(path), bytes);
    }
    // A picture as large as a phone takes is within the limit.
    EXPECT_NO_THROW(ImageScaler::CheckPhoto(WithClaimedSize(photo, 8160, 6120)));
}

TEST(ImageScalerInputTest, AFilePastTheSizeLimitIsRefusedBeforeItIsRead)
{
    TemporaryFolder folder;
    const auto photo = QuadrantPhoto(64, 48, 1);
    const auto path = folder / "padded.jpg";
    // A whole photo followed by zeros (sparse, so the test costs no disk): the size alone decides.
    for (const std::int64_t size : {ImageScaler::MaxFileBytes, ImageScaler::MaxFileBytes + 1}) {
        WriteFile(path, photo);
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
        const std::string refusal = RefusalOf(path);
        if (size > ImageScaler::MaxFileBytes) {
            EXPECT_NE(refusal.find("more than " + std::to_string(ImageScaler::MaxFileBytes)), std::string::npos)
                << refusal;
            EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(size));
        } else {
            EXPECT_EQ(refusal, "") << size;
        }
    }
}

TEST(ImageScalerInputTest, ASymbolicLinkIsRefusedAndKeepsPointingAtTheUnchangedPhoto)
{
    TemporaryFolder folder;
    const auto photo = QuadrantPhoto(3000, 2000, 1);
    const auto target = folder / "photo.jpg";
    const auto link = folder / "link.jpg";
    WriteFile(target, photo);
    std::filesystem::create_symlink(target, link);

    EXPECT_NE(RefusalOf(link).find("symbolic link"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), target);
    EXPECT_EQ(ReadFile(target), photo);
}

TEST(ImageScalerInputTest, OnlyRegularFilesAreOpenedAndNothingBlocks)
{
    TemporaryFolder folder;
    const auto fifo = folder / "fifo.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto scaled = std::async(std::launch::async, [&] { return RefusalOf(fifo); });
    if (scaled.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let the blocked open go, so that the test can end.
        const int writer = ::open(fifo.c_str(), O_WRONLY);
        ::close(writer);
        ADD_FAILURE() << "opening a FIFO blocked";
    }
    EXPECT_NE(scaled.get().find("not a regular file"), std::string::npos);

    EXPECT_NE(RefusalOf(folder.Path()).find("not a regular file"), std::string::npos);
    EXPECT_NE(RefusalOf("/dev/null").find("not a regular file"), std::string::npos);
}

} // namespace
