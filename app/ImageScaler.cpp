#include "app/ImageScaler.h"

#include "app/Texts.h"
#include "platform/media/ByteBuffer.h"
#include "platform/media/FileRewrite.h"
#include "platform/media/ImageError.h"
#include "platform/media/JpegRewrite.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace Media = Platform::Media;

[[noreturn]] void Refuse(const std::string& reason)
{
    throw Media::ImageError("not a whole JPEG photo: " + reason);
}

// Reads the photo, opening only a regular file: a symbolic link is refused (rewriting the link would part it
// from the photo it names), and a FIFO or device never blocks the open or the read. The bytes come from the
// descriptor that was checked, so nothing can be swapped in under the name in between.
Media::ByteBuffer ReadPhoto(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        const int error = errno;
        if (error == ELOOP)
            throw Media::ImageError("the photo is a symbolic link, not a file: " + path);
        throw Media::ImageError("cannot open " + path + ": " + std::strerror(error));
    }
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        throw Media::ImageError("the photo is not a regular file: " + path);
    if (info.st_size > ImageScaler::MaxFileBytes)
        Refuse("the file has " + std::to_string(info.st_size) + " bytes, more than " +
               std::to_string(ImageScaler::MaxFileBytes));
    return Media::ReadFileBytes(descriptor, path);
}

struct Component {
    int H = 1;
    int V = 1;
};

struct Frame {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    bool Progressive = false;
    std::vector<Component> Components;
};

bool IsFrameMarker(std::uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

void CheckFrame(const Frame& frame, bool severalScans)
{
    if (frame.Width == 0 || frame.Height == 0)
        Refuse("the picture has no size");
    if (frame.Width * frame.Height > ImageScaler::MaxPixels)
        Refuse("the picture has " + std::to_string(frame.Width) + " x " + std::to_string(frame.Height) +
               " pixels, more than " + std::to_string(ImageScaler::MaxPixels));
    if (!severalScans)
        return;
    int maxH = 1, maxV = 1;
    for (const auto& component : frame.Components) {
        maxH = std::max(maxH, component.H);
        maxV = std::max(maxV, component.V);
    }
    std::int64_t bytes = 0;
    for (const auto& component : frame.Components) {
        const std::int64_t width = (frame.Width * component.H + maxH - 1) / maxH;
        const std::int64_t height = (frame.Height * component.V + maxV - 1) / maxV;
        bytes += ((width + 7) / 8) * ((height + 7) / 8) * 64 * 2;
    }
    if (bytes > ImageScaler::MaxCoefficientBytes)
        Refuse("the picture is stored in several scans and too large to decode that way");
}

} // namespace

void ImageScaler::CheckPhoto(std::span<const std::uint8_t> jpeg)
{
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        Refuse("no start-of-image marker");
    std::size_t at = 2;
    std::optional<Frame> frame;
    bool inScan = false;
    bool severalScans = false;
    int scans = 0;
    while (true) {
        if (inScan) {
            // Picture data: 0xFF is followed by a stuffed 0x00, a restart marker or fill, or starts a marker.
            // Only the 0xFF bytes need a look, and memchr finds them many bytes at a time.
            while (at + 1 < jpeg.size()) {
                const void* found = std::memchr(jpeg.data() + at, 0xFF, jpeg.size() - 1 - at);
                if (!found) {
                    at = jpeg.size() - 1;
                    break;
                }
                at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - jpeg.data());
                const std::uint8_t next = jpeg[at + 1];
                if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7) && next != 0xFF)
                    break;
                ++at;
            }
        }
        if (at + 1 >= jpeg.size())
            Refuse(inScan ? "the picture data ends before the end-of-image marker (the file is cut short)"
                          : "the file ends inside its headers");
        if (jpeg[at] != 0xFF)
            Refuse("bytes where a marker belongs at offset " + std::to_string(at));
        while (at + 1 < jpeg.size() && jpeg[at + 1] == 0xFF)
            ++at; // fill bytes before a marker
        if (at + 1 >= jpeg.size())
            Refuse("the file ends inside a marker");
        const std::uint8_t marker = jpeg[at + 1];
        at += 2;
        if (marker == 0xD9) {
            if (!frame || scans == 0)
                Refuse("the end-of-image marker comes before any picture data");
            CheckFrame(*frame, severalScans);
            return;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a segment
        if (at + 2 > jpeg.size())
            Refuse("the file ends inside a segment length");
        const std::size_t length = (std::size_t{jpeg[at]} << 8) | jpeg[at + 1];
        if (length < 2 || at + length > jpeg.size())
            Refuse("a segment runs past the end of the file (the file is cut short)");
        const auto segment = jpeg.subspan(at + 2, length - 2);
        if (IsFrameMarker(marker) && !frame) {
            if (segment.size() < 6)
                Refuse("a frame header too short");
            Frame parsed;
            parsed.Height = (segment[1] << 8) | segment[2];
            parsed.Width = (segment[3] << 8) | segment[4];
            parsed.Progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            const std::size_t count = segment[5];
            if (count == 0 || segment.size() < 6 + 3 * count)
                Refuse("a frame header without its components");
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t factors = segment[6 + 3 * i + 1];
                parsed.Components.push_back({std::max(1, factors >> 4), std::max(1, factors & 0x0F)});
            }
            CheckFrame(parsed, false); // the pixel limit before any picture data is looked at
            severalScans = parsed.Progressive;
            frame = std::move(parsed);
        }
        at += length;
        inScan = false;
        if (marker == 0xDA) {
            if (!frame)
                Refuse("picture data before the frame header");
            if (segment.empty())
                Refuse("a scan header too short");
            if (segment[0] < frame->Components.size())
                severalScans = true;
            ++scans;
            inScan = true;
        }
    }
}

ImageScaleResult ImageScaler::ScaleAndRotate(const std::string& path)
{
    const auto photo = ReadPhoto(path);
    CheckPhoto(photo);
    Media::RewrittenJpeg rewritten;
    try {
        rewritten = Media::RewriteJpeg(photo, {.MaxSide = MaxSide, .Quality = Quality});
    } catch (const Media::UnsupportedOrientationError&) {
        throw Media::ImageError(Texts::OrientationErrorMessage);
    }
    Media::ReplaceFileContents(path, rewritten.Jpeg);

    ImageScaleResult result;
    result.Succeeded = true;
    result.IsLandscape = rewritten.StoredWidth > rewritten.StoredHeight;
    return result;
}
