#include "platform/media/JpegRewrite.h"

#include "platform/media/ByteBuffer.h"
#include "platform/media/ExifMetadata.h"
#include "platform/media/ImageDrawing.h"
#include "platform/media/JpegCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>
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

// The encode runs after the last row is decoded (a quarter turn needs every stored row before its first
// upright row), so its stretches run at once: four took a 1875x2500 picture from 10 ms to 3.4 ms, for about
// 60 bytes of restart markers. Below a quarter of a megapixel a thread costs more than its share saves, for
// the decode as for the encode.
constexpr int EncodeParts = 4;
// A photo is rewritten one at a time while the user waits, so its decode runs in one part more than
// DecodeUpright's: the parts after the first pass over the rows above their own, so a third part took the
// decode and scale of a 12-megapixel photo from about 45 ms to 38 ms of each part's time, for about 25 ms more
// CPU time in all.
constexpr int RewriteDecodeParts = 3;
constexpr long long SplitFrom = 512 * 512;

// The rows a part of the picture reads, from a reader of its own on the part's thread, in a ring as deep as a
// row source keeps its rows.
class RowRing {
public:
    explicit RowRing(JpegRowReader& reader)
        : reader_(reader), rowBytes_(static_cast<std::size_t>(reader.Width()) * Bitmap::Channels),
          rows_(std::make_unique_for_overwrite<std::uint8_t[]>(rowBytes_ * RowSourceKeeps))
    {
        // Left as the allocator gives it, as the reader writes every row before it is read; its pages come in
        // one call instead of a fault each.
        MapPagesNow(rows_.get(), rowBytes_ * RowSourceKeeps);
    }

    const std::uint8_t* ReadRow()
    {
        std::uint8_t* row = rows_.get() + static_cast<std::size_t>(next_++ % RowSourceKeeps) * rowBytes_;
        reader_.ReadRow(row);
        return row;
    }

private:
    JpegRowReader& reader_;
    const std::size_t rowBytes_;
    std::unique_ptr<std::uint8_t[]> rows_;
    int next_ = 0;
};

// Where the output rows (as stored) split into parts of equal time. Every part but the first reads through
// the picture data of the rows above its own (SkipRows) at about SkipCost of what decoding and scaling a row
// costs, so each part is shorter than the one before: part k + 1 starts where s(k + 1) = s(k) (1 - SkipCost)
// + t, for the time t every part takes.
constexpr double SkipCost = 0.43;

std::vector<int> PartBoundaries(int height, int parts)
{
    std::vector<double> starts{0.0};
    for (int k = 1; k <= parts; ++k)
        starts.push_back(starts.back() * (1 - SkipCost) + 1.0);
    std::vector<int> boundaries;
    for (const double start : starts)
        boundaries.push_back(static_cast<int>(std::lround(start / starts.back() * height)));
    return boundaries;
}

// Decoded at the nearest DCT scale at or above the target and scaled the rest of the way as the rows come,
// so the decoded picture is never held whole. With parts above 1 the output rows are cut into that many
// parts that run at once, each decoding, resampling and turning its own rows on its own thread: the decode
// sets the pace, so only a share of it can be taken off the first thread, and a part that scales the rows it
// decodes keeps them in its own cache.
Bitmap DecodeScaledUpright(std::span<const std::uint8_t> jpeg, PixelSize target, ImageOrientation orientation,
                           int parts)
{
    JpegRowReader reader(jpeg, target.Width, target.Height);
    // A picture stored in several scans is read whole by each reader, so it is not split.
    if (!reader.SingleScan() || static_cast<long long>(target.Width) * target.Height < SplitFrom)
        parts = 1;
    UprightScaling scaling(reader.Width(), reader.Height(), target.Width, target.Height, orientation, parts > 1);
    const std::vector<int> boundaries = PartBoundaries(target.Height, std::max(parts, 1));
    const std::size_t count = boundaries.size() - 1;
    std::vector<std::exception_ptr> errors(count);
    {
        std::vector<std::jthread> threads;
        for (std::size_t k = 1; k < count; ++k)
            threads.emplace_back([&, k] {
                try {
                    JpegRowReader own(jpeg, target.Width, target.Height);
                    own.SkipRows(scaling.FirstSourceRow(boundaries[k]));
                    RowRing rows(own);
                    scaling.ScaleRows(boundaries[k], boundaries[k + 1], [&] { return rows.ReadRow(); });
                } catch (...) {
                    errors[k] = std::current_exception();
                }
            });
        try {
            RowRing rows(reader);
            scaling.ScaleRows(boundaries[0], boundaries[1], [&] { return rows.ReadRow(); });
        } catch (...) {
            errors[0] = std::current_exception();
        }
    }
    // The error a single reader would have met first.
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
    return scaling.Take();
}

} // namespace

Bitmap DecodeUpright(std::span<const std::uint8_t> jpeg, int maxSide, int parts)
{
    const JpegInfo info = ReadJpegInfo(jpeg);
    const ImageOrientation orientation = ReadOrientation(jpeg);
    return DecodeScaledUpright(jpeg, BoundedSize(info.Width, info.Height, maxSide), orientation, parts);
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
    const Bitmap bitmap = DecodeScaledUpright(jpeg, target, turn, RewriteDecodeParts);
    const ImageOrientation written = options.Upright ? ImageOrientation::Up : result.Orientation;

    // Pass 3: encode with the metadata asked for.
    std::vector<std::uint8_t> exif;
    const auto sourceExif = FindExifPayload(jpeg);
    if (options.KeepMetadata && !sourceExif.empty())
        exif = RewriteExifPayload(sourceExif, written, bitmap.Width, bitmap.Height);
    else if (written != ImageOrientation::Up)
        exif = MakeExifPayload(written);
    const bool split = static_cast<long long>(bitmap.Width) * bitmap.Height >= SplitFrom;
    result.Jpeg = EncodeJpeg(bitmap, options.Quality, exif, split ? EncodeParts : 1);
    result.Width = bitmap.Width;
    result.Height = bitmap.Height;
    return result;
}

} // namespace Platform::Media
