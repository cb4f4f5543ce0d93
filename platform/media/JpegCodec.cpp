#include "platform/media/JpegCodec.h"

#include "platform/media/ExifMetadata.h"
#include "platform/media/ImageError.h"

#include <turbojpeg.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace Platform::Media {

namespace {

struct HandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

struct BufferDeleter {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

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

struct Header {
    int Width = 0;
    int Height = 0;
};

Header ReadHeader(void* handle, std::span<const std::uint8_t> jpeg)
{
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle, jpeg.data(), CheckedSize(jpeg), &width, &height, &subsampling, &colorspace) != 0)
        throw ImageError(std::string("not a JPEG image: ") + tjGetErrorStr2(handle));
    if (width <= 0 || height <= 0)
        throw ImageError("not a JPEG image: empty picture");
    return {width, height};
}

tjscalingfactor ChooseScaling(const Header& header, int minWidth, int minHeight)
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
    const Header header = ReadHeader(handle.get(), jpeg);
    return {header.Width, header.Height};
}

Bitmap DecodeJpeg(std::span<const std::uint8_t> jpeg, int minWidth, int minHeight)
{
    const Handle handle = NewDecompressor();
    const Header header = ReadHeader(handle.get(), jpeg);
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

std::vector<std::uint8_t> EncodeJpeg(const Bitmap& bitmap, int quality, std::span<const std::uint8_t> exifPayload)
{
    if (bitmap.Width <= 0 || bitmap.Height <= 0)
        throw ImageError("cannot encode an empty picture");
    Handle handle(tjInitCompress());
    if (!handle)
        throw ImageError(std::string("cannot start the JPEG encoder: ") + tjGetErrorStr2(nullptr));

    quality = std::clamp(quality, 1, 100);
    const int subsampling = quality >= 90 ? TJSAMP_444 : TJSAMP_420;
    unsigned char* output = nullptr;
    unsigned long size = 0;
    const int status = tjCompress2(handle.get(), bitmap.Pixels.data(), bitmap.Width, bitmap.Width * Bitmap::Channels,
                                   bitmap.Height, TJPF_RGB, &output, &size, subsampling, quality, 0);
    std::unique_ptr<unsigned char, BufferDeleter> owner(output);
    if (status != 0)
        throw ImageError(std::string("cannot encode the JPEG image: ") + tjGetErrorStr2(handle.get()));

    const std::span<const std::uint8_t> encoded(output, size);
    if (!exifPayload.empty())
        return InsertExifPayload(encoded, exifPayload);
    return {encoded.begin(), encoded.end()};
}

} // namespace Platform::Media
