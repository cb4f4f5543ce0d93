#include "platform/media/JpegRewrite.h"

#include "platform/media/ByteBuffer.h"
#include "platform/media/ExifMetadata.h"
#include "platform/media/ImageDrawing.h"
#include "platform/media/JpegCodec.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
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
// 60 bytes of restart markers. Below a quarter of a megapixel a thread costs more than its share saves.
constexpr int EncodeParts = 4;
constexpr long long SplitEncodeFrom = 512 * 512;

// The rows of a JPEG decoded on a thread of its own, a few chunks ahead of the reader: the resample and the
// turn then run beside the decode instead of after it. An error of the decoder reaches the reader at the row
// it could not give.
//
// NOTE: a chunk belongs to the decoding thread from the moment the reader lets go of it (consumed_ passes
// it) until the decoder publishes it (produced_ passes it), and to the reader in between; both counters
// change under the mutex, and the bytes of a chunk are only touched by its owner, outside the lock. Each
// side sleeps on its condition variable only with the predicate checked under the mutex. The decoder wakes
// the reader only once the count of chunks the reader set (wanted_, under the mutex) is published, so the
// reader, the faster side, sleeps once per few chunks instead of once per chunk.
class DecodeAhead {
public:
    explicit DecodeAhead(JpegRowReader& reader)
        : reader_(reader), rowBytes_(static_cast<std::size_t>(reader.Width()) * Bitmap::Channels),
          chunks_(std::make_unique_for_overwrite<std::uint8_t[]>(rowBytes_ * ChunkRows * Chunks)),
          thread_([this] { Decode(); })
    {
    }
    ~DecodeAhead()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        space_.notify_one();
        thread_.join();
    }
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // The next row, readable until RowSourceKeeps more rows have been asked for.
    const std::uint8_t* ReadRow()
    {
        const int chunk = read_ / ChunkRows;
        if (read_ % ChunkRows == 0) {
            std::unique_lock lock(mutex_);
            if (chunk > KeptChunks) {
                consumed_ = chunk - KeptChunks; // the chunks before are no longer read
                space_.notify_one();
            }
            if (chunk >= ready_) {
                if (produced_ <= chunk) {
                    // The resampler is the faster side: it waits for a few chunks at a time, not for each.
                    wanted_ = std::min(chunk + WaitChunks, lastChunk_ + 1);
                    filled_.wait(lock, [&] { return produced_ >= wanted_ || error_; });
                }
                if (produced_ <= chunk)
                    std::rethrow_exception(error_);
                ready_ = produced_;
            }
        }
        return Row(read_++);
    }

private:
    static constexpr int ChunkRows = 32;
    // Chunks behind the one being read that stay readable, and chunks in all: the decoder may run up to
    // Chunks - KeptChunks - 1 chunks ahead.
    static constexpr int KeptChunks = RowSourceKeeps / ChunkRows;
    static constexpr int Chunks = KeptChunks + 4;
    static_assert(KeptChunks * ChunkRows >= RowSourceKeeps);
    // Chunks the reader waits to have published, its own included, when it has caught up with the decoder:
    // no more than the decoder may run ahead of it.
    static constexpr int WaitChunks = Chunks - KeptChunks - 1;

    std::uint8_t* Row(int y) { return chunks_.get() + static_cast<std::size_t>(y % (ChunkRows * Chunks)) * rowBytes_; }

    void Decode()
    {
        MapPagesNow(chunks_.get(), rowBytes_ * ChunkRows * Chunks);
        try {
            for (int y = 0; y < reader_.Height();) {
                const int chunk = y / ChunkRows;
                {
                    std::unique_lock lock(mutex_);
                    space_.wait(lock, [&] { return stop_ || chunk - consumed_ < Chunks; });
                    if (stop_)
                        return;
                }
                const int end = std::min(reader_.Height(), y + ChunkRows);
                for (; y < end; ++y)
                    reader_.ReadRow(Row(y));
                bool wake = false;
                {
                    std::lock_guard lock(mutex_);
                    produced_ = chunk + 1;
                    wake = produced_ >= wanted_;
                }
                if (wake)
                    filled_.notify_one();
            }
        } catch (...) {
            {
                std::lock_guard lock(mutex_);
                error_ = std::current_exception();
            }
            filled_.notify_one();
        }
    }

    JpegRowReader& reader_;
    const std::size_t rowBytes_;
    // Left as the allocator gives it: the decoder writes every row before it is read. The decoding thread maps
    // its pages as it starts (MapPagesNow), so that they come in one call, not a fault each on the thread that
    // sets the pace, and on the core that then writes them.
    std::unique_ptr<std::uint8_t[]> chunks_;
    int read_ = 0;  // the reader's own: rows handed out
    int ready_ = 0; // the reader's own: chunks it knows to be published
    std::mutex mutex_;
    std::condition_variable filled_;
    std::condition_variable space_;
    const int lastChunk_ = (reader_.Height() - 1) / ChunkRows;
    int produced_ = 0; // chunks published by the decoder
    int wanted_ = 0;   // published chunks the reader waits for; the decoder wakes it at that count
    int consumed_ = 0; // chunks before this one are free
    bool stop_ = false;
    std::exception_ptr error_;
    std::thread thread_; // last: it starts once everything above is made
};

// Decoded at the nearest DCT scale at or above the target and scaled the rest of the way as the rows come,
// so the decoded picture is never held whole.
Bitmap DecodeScaledUpright(std::span<const std::uint8_t> jpeg, PixelSize target, ImageOrientation orientation)
{
    JpegRowReader reader(jpeg, target.Width, target.Height);
    DecodeAhead rows(reader);
    return ScaleUpright(reader.Width(), reader.Height(), [&] { return rows.ReadRow(); }, target.Width,
                        target.Height, orientation);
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
    const bool split = static_cast<long long>(bitmap.Width) * bitmap.Height >= SplitEncodeFrom;
    result.Jpeg = EncodeJpeg(bitmap, options.Quality, exif, split ? EncodeParts : 1);
    result.Width = bitmap.Width;
    result.Height = bitmap.Height;
    return result;
}

} // namespace Platform::Media
