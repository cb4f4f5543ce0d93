#pragma once

// Small pictures for the image tests, built without the code under test: quadrant colours placed by the
// meaning of each EXIF orientation value, and EXIF blocks written byte by byte.

#include "platform/media/Bitmap.h"
#include "platform/media/ExifMetadata.h"
#include "platform/media/JpegCodec.h"

#include <libexif/exif-data.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Fixtures {

using Platform::Media::Bitmap;

struct Rgb {
    int R, G, B;
};

// The upright picture: red top left, green top right, blue bottom left, yellow bottom right.
inline constexpr Rgb Red{230, 20, 20};
inline constexpr Rgb Green{20, 200, 40};
inline constexpr Rgb Blue{20, 40, 220};
inline constexpr Rgb Yellow{240, 220, 20};

enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };
inline constexpr std::array<Rgb, 4> UprightColours{Red, Green, Blue, Yellow};

// For EXIF value v (1 to 8): which upright corner each stored corner shows, in the order stored top left,
// top right, bottom left, bottom right. Read off the tag's definition (which side row 0 and column 0 are).
inline constexpr std::array<std::array<Corner, 4>, 9> StoredCorners{{
    {},
    {{TopLeft, TopRight, BottomLeft, BottomRight}},     // 1: row 0 top, column 0 left
    {{TopRight, TopLeft, BottomRight, BottomLeft}},     // 2: row 0 top, column 0 right
    {{BottomRight, BottomLeft, TopRight, TopLeft}},     // 3: row 0 bottom, column 0 right
    {{BottomLeft, BottomRight, TopLeft, TopRight}},     // 4: row 0 bottom, column 0 left
    {{TopLeft, BottomLeft, TopRight, BottomRight}},     // 5: row 0 left, column 0 top
    {{TopRight, BottomRight, TopLeft, BottomLeft}},     // 6: row 0 right, column 0 top
    {{BottomRight, TopRight, BottomLeft, TopLeft}},     // 7: row 0 right, column 0 bottom
    {{BottomLeft, TopLeft, BottomRight, TopRight}},     // 8: row 0 left, column 0 bottom
}};

inline bool Transposes(int exifValue) { return exifValue >= 5; }

// The bitmap a camera would store for an upright picture of uprightWidth x uprightHeight taken with
// orientation exifValue.
inline Bitmap StoredQuadrants(int uprightWidth, int uprightHeight, int exifValue)
{
    const int width = Transposes(exifValue) ? uprightHeight : uprightWidth;
    const int height = Transposes(exifValue) ? uprightWidth : uprightHeight;
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int storedCorner = (y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1);
            const Rgb c = UprightColours[StoredCorners[exifValue][storedCorner]];
            std::uint8_t* p = bitmap.At(x, y);
            p[0] = static_cast<std::uint8_t>(c.R);
            p[1] = static_cast<std::uint8_t>(c.G);
            p[2] = static_cast<std::uint8_t>(c.B);
        }
    }
    return bitmap;
}

// An EXIF payload ("Exif\0\0" and a big-endian TIFF block) whose first directory holds only the
// orientation tag with the given raw value.
inline std::vector<std::uint8_t> OrientationExif(int value)
{
    return {
        'E', 'x', 'i', 'f', 0, 0,
        'M', 'M', 0, 42, 0, 0, 0, 8,                                // header, directory at offset 8
        0, 1,                                                       // one entry
        0x01, 0x12, 0, 3, 0, 0, 0, 1,                               // orientation, SHORT, one value
        static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF), 0, 0,
        0, 0, 0, 0,                                                 // no next directory
    };
}

// A camera-like EXIF block: orientation plus the maker text, which must survive a rewrite that keeps metadata.
inline std::vector<std::uint8_t> CameraExif(int orientation)
{
    return {
        'E', 'x', 'i', 'f', 0, 0,
        'M', 'M', 0, 42, 0, 0, 0, 8,
        0, 2,
        0x01, 0x0F, 0, 2, 0, 0, 0, 9, 0, 0, 0, 38,              // Make, ASCII, 9 bytes at offset 38
        0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, static_cast<std::uint8_t>(orientation), 0, 0,
        0, 0, 0, 0,
        'F', 'i', 'e', 'l', 'd', 'c', 'a', 'm', 0,
    };
}

// The maker text recorded in a JPEG's EXIF block; empty when there is none.
inline std::string MakerOf(std::span<const std::uint8_t> jpeg)
{
    const auto payload = Platform::Media::FindExifPayload(jpeg);
    if (payload.empty())
        return "";
    ExifData* data = exif_data_new_from_data(payload.data(), static_cast<unsigned int>(payload.size()));
    char value[64] = {};
    if (ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_MAKE))
        exif_entry_get_value(entry, value, sizeof value);
    exif_data_unref(data);
    return value;
}

// The JPEG with the payload as an APP1 segment right after the start marker.
inline std::vector<std::uint8_t> WithApp1(std::span<const std::uint8_t> jpeg, const std::vector<std::uint8_t>& payload)
{
    const std::size_t length = payload.size() + 2;
    std::vector<std::uint8_t> result;
    result.reserve(jpeg.size() + payload.size() + 4);
    for (std::uint8_t byte : jpeg.first(2))
        result.push_back(byte);
    for (std::uint8_t byte : {std::uint8_t{0xFF}, std::uint8_t{0xE1}, static_cast<std::uint8_t>(length >> 8),
                              static_cast<std::uint8_t>(length & 0xFF)})
        result.push_back(byte);
    for (std::uint8_t byte : payload)
        result.push_back(byte);
    for (std::uint8_t byte : jpeg.subspan(2))
        result.push_back(byte);
    return result;
}

// A JPEG photo of the quadrant picture stored for exifValue (0: no EXIF block at all).
inline std::vector<std::uint8_t> QuadrantPhoto(int uprightWidth, int uprightHeight, int exifValue, int quality = 95)
{
    const auto jpeg = Platform::Media::EncodeJpeg(StoredQuadrants(uprightWidth, uprightHeight, exifValue == 0 ? 1 : exifValue), quality);
    if (exifValue == 0)
        return {jpeg.begin(), jpeg.end()};
    return WithApp1(jpeg, OrientationExif(exifValue));
}

// Mean colour of a small square around the centre of one quadrant.
inline Rgb QuadrantColour(const Bitmap& bitmap, Corner corner)
{
    const int cx = (corner == TopLeft || corner == BottomLeft) ? bitmap.Width / 4 : bitmap.Width * 3 / 4;
    const int cy = (corner == TopLeft || corner == TopRight) ? bitmap.Height / 4 : bitmap.Height * 3 / 4;
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = cy - 2; y <= cy + 2; ++y)
        for (int x = cx - 2; x <= cx + 2; ++x, ++n) {
            const std::uint8_t* p = bitmap.At(x, y);
            r += p[0];
            g += p[1];
            b += p[2];
        }
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

inline bool Near(Rgb a, Rgb b, int tolerance = 12)
{
    return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
}

inline std::string Describe(Rgb c)
{
    return "(" + std::to_string(c.R) + ", " + std::to_string(c.G) + ", " + std::to_string(c.B) + ")";
}

// Empty string when the bitmap shows the upright quadrants, else what is wrong.
inline std::string UprightMismatch(const Bitmap& bitmap)
{
    std::string problems;
    const char* names[] = {"top left", "top right", "bottom left", "bottom right"};
    for (int corner = TopLeft; corner <= BottomRight; ++corner) {
        const Rgb seen = QuadrantColour(bitmap, static_cast<Corner>(corner));
        if (!Near(seen, UprightColours[corner]))
            problems += std::string(names[corner]) + " is " + Describe(seen) + ", expected "
                        + Describe(UprightColours[corner]) + "; ";
    }
    return problems;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "media-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::filesystem::path path_;
};

} // namespace Fixtures
