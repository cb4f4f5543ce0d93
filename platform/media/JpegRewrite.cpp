#include "platform/media/JpegRewrite.h"

#include "platform/media/ExifMetadata.h"
#include "platform/media/ImageDrawing.h"
#include "platform/media/JpegCodec.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform::Media {

PixelSize BoundedSize(int width, int height, int maxSide)
{
    if (maxSide <= 0 || (width <= maxSide && height <= maxSide))
        return {width, height};
    auto scaled = [&](int side, int longer) {
        return std::max(1, static_cast<int>(std::lround(static_cast<double>(maxSide) * side / longer)));
    };
    if (width > height)
        return {maxSide, scaled(height, width)};
    return {scaled(width, height), maxSide};
}

namespace {

// Decoded at the nearest DCT scale at or above the target and scaled the rest of the way as the rows come,
// so the decoded picture is never held whole.
Bitmap DecodeScaledUpright(std::span<const std::uint8_t> jpeg, PixelSize target, ImageOrientation orientation)
{
    JpegRowReader reader(jpeg, target.Width, target.Height);
    return ScaleUpright(reader.Width(), reader.Height(), [&](std::uint8_t* row) { reader.ReadRow(row); },
                        target.Width, target.Height, orientation);
}

} // namespace

Bitmap DecodeUpright(std::span<const std::uint8_t> jpeg, int maxSide)
{
    const JpegInfo info = ReadJpegInfo(jpeg);
    const ImageOrientation orientation = ReadOrientation(jpeg);
    return DecodeScaledUpright(jpeg, BoundedSize(info.Width, info.Height, maxSide), orientation);
}

RewrittenJpeg RewriteJpeg(std::span<const std::uint8_t> jpeg, const JpegRewriteOptions& options)
{
    RewrittenJpeg result;
    // Pass 1: header and orientation, so a bad file fails before any decoding work.
    const JpegInfo info = ReadJpegInfo(jpeg);
    result.StoredWidth = info.Width;
    result.StoredHeight = info.Height;
    result.Orientation = ReadOrientation(jpeg);

    // Pass 2: decode and scale to the bound, and turn upright or keep the stored pixels and record their
    // orientation again.
    const PixelSize target = BoundedSize(info.Width, info.Height, options.MaxSide);
    const ImageOrientation turn = options.Upright ? result.Orientation : ImageOrientation::Up;
    const Bitmap bitmap = DecodeScaledUpright(jpeg, target, turn);
    const ImageOrientation written = options.Upright ? ImageOrientation::Up : result.Orientation;

    // Pass 3: encode with the metadata asked for.
    std::vector<std::uint8_t> exif;
    const auto sourceExif = FindExifPayload(jpeg);
    if (options.KeepMetadata && !sourceExif.empty())
        exif = RewriteExifPayload(sourceExif, written, bitmap.Width, bitmap.Height);
    else if (written != ImageOrientation::Up)
        exif = MakeExifPayload(written);
    result.Jpeg = EncodeJpeg(bitmap, options.Quality, exif);
    result.Width = bitmap.Width;
    result.Height = bitmap.Height;
    return result;
}

} // namespace Platform::Media
