#include "platform/media/JpegCodec.h"

#include "platform/media/ImageError.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace Platform::Media {

namespace {

constexpr std::size_t MaxExifPayload = 0xFFFF - 2;

struct HandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

Handle NewDecompressor()
{
    Handle handle(tjInitDecompress());
    if (!handle)
        throw ImageError(std::string("cannot start the JPEG decoder: ") + tjGetErrorStr2(nullptr));
    return handle;
}

unsigned long CheckedSize(std::span<const std::uint8_t> jpeg)
{
    if (jpeg.empty())
        throw ImageError("not a JPEG image: no data");
    if (jpeg.size() > std::numeric_limits<unsigned long>::max())
        throw ImageError("not a JPEG image: too large");
    return static_cast<unsigned long>(jpeg.size());
}

JpegInfo ReadHeader(void* handle, std::span<const std::uint8_t> jpeg)
{
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle, jpeg.data(), CheckedSize(jpeg), &width, &height, &subsampling, &colorspace) != 0)
        throw ImageError(std::string("not a JPEG image: ") + tjGetErrorStr2(handle));
    if (width <= 0 || height <= 0)
        throw ImageError("not a JPEG image: empty picture");
    return {width, height};
}

tjscalingfactor ChooseScaling(const JpegInfo& header, int minWidth, int minHeight)
{
    const tjscalingfactor full{1, 1};
    if (minWidth <= 0 && minHeight <= 0)
        return full;
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    tjscalingfactor best = full;
    double bestValue = 1.0;
    for (int i = 0; i < count; ++i) {
        const tjscalingfactor f = factors[i];
        const double value = static_cast<double>(f.num) / f.denom;
        if (value > 1.0 || value >= bestValue)
            continue;
        if (TJSCALED(header.Width, f) >= minWidth && TJSCALED(header.Height, f) >= minHeight) {
            best = f;
            bestValue = value;
        }
    }
    return best;
}

} // namespace

JpegInfo ReadJpegInfo(std::span<const std::uint8_t> jpeg)
{
    const Handle handle = NewDecompressor();
    return ReadHeader(handle.get(), jpeg);
}

Bitmap DecodeJpeg(std::span<const std::uint8_t> jpeg, int minWidth, int minHeight)
{
    const Handle handle = NewDecompressor();
    const JpegInfo header = ReadHeader(handle.get(), jpeg);
    const tjscalingfactor scaling = ChooseScaling(header, minWidth, minHeight);

    Bitmap bitmap(TJSCALED(header.Width, scaling), TJSCALED(header.Height, scaling));
    // Warnings (a damaged stretch, extra bytes) still give a picture, as the platform's decoder does;
    // only errors that stop decoding fail.
    if (tjDecompress2(handle.get(), jpeg.data(), CheckedSize(jpeg), bitmap.Pixels.data(), bitmap.Width,
                      bitmap.Width * Bitmap::Channels, bitmap.Height, TJPF_RGB, 0) != 0
        && tjGetErrorCode(handle.get()) == TJERR_FATAL)
        throw ImageError(std::string("cannot decode the JPEG image: ") + tjGetErrorStr2(handle.get()));
    return bitmap;
}

ByteBuffer EncodeJpeg(const Bitmap& bitmap, int quality, std::span<const std::uint8_t> exifPayload)
{
    if (bitmap.Width <= 0 || bitmap.Height <= 0)
        throw ImageError("cannot encode an empty picture");
    if (!exifPayload.empty() && (exifPayload.size() < 6 || exifPayload.size() > MaxExifPayload))
        throw ImageError("EXIF data does not fit one segment");
    Handle handle(tjInitCompress());
    if (!handle)
        throw ImageError(std::string("cannot start the JPEG encoder: ") + tjGetErrorStr2(nullptr));

    quality = std::clamp(quality, 1, 100);
    const int subsampling = quality >= 90 ? TJSAMP_444 : TJSAMP_420;
    // The encoder writes into a buffer of its worst-case size, after room for the EXIF segment; pages it
    // never reaches are never touched.
    const std::size_t segment = exifPayload.empty() ? 0 : exifPayload.size() + 4;
    const unsigned long capacity = tjBufSize(bitmap.Width, bitmap.Height, subsampling);
    if (capacity == static_cast<unsigned long>(-1))
        throw ImageError("picture too large to encode");
    ByteBuffer result(segment + capacity);
    unsigned char* output = result.data() + segment;
    unsigned long size = capacity;
    if (tjCompress2(handle.get(), bitmap.Pixels.data(), bitmap.Width, bitmap.Width * Bitmap::Channels, bitmap.Height,
                    TJPF_RGB, &output, &size, subsampling, quality, TJFLAG_NOREALLOC) != 0)
        throw ImageError(std::string("cannot encode the JPEG image: ") + tjGetErrorStr2(handle.get()));

    if (segment != 0) {
        // Start marker first, then the EXIF segment over the encoder's own start marker's old place.
        std::uint8_t* out = result.data();
        out[0] = 0xFF;
        out[1] = 0xD8;
        const std::size_t length = exifPayload.size() + 2;
        out[2] = 0xFF;
        out[3] = 0xE1;
        out[4] = static_cast<std::uint8_t>(length >> 8);
        out[5] = static_cast<std::uint8_t>(length & 0xFF);
        std::memcpy(out + 6, exifPayload.data(), exifPayload.size());
    }
    result.Truncate(segment + size);
    return result;
}

} // namespace Platform::Media
