#pragma once

#include "platform/media/Bitmap.h"
#include "platform/media/ByteBuffer.h"
#include "platform/media/ImageOrientation.h"

#include <cstdint>
#include <span>

namespace Platform::Media {

struct JpegRewriteOptions {
    int MaxSide = 0;           // the longer side at most this many pixels, aspect kept; 0 keeps the size
    int Quality = 85;          // JPEG quality, 1 to 100
    bool Upright = true;       // turn the pixels upright; otherwise they stay as stored and the orientation is recorded again
    bool KeepMetadata = false; // carry the source's EXIF block over (orientation and pixel size brought up to date)
};

struct RewrittenJpeg {
    ByteBuffer Jpeg;
    int StoredWidth = 0;   // the source bitmap as stored, before its orientation is applied
    int StoredHeight = 0;
    ImageOrientation Orientation = ImageOrientation::Up; // recorded with the source
    int Width = 0;         // the written picture
    int Height = 0;
};

// The longer side bounded to maxSide: exactly maxSide when it was longer, the other side rounded to keep the
// aspect ratio; a picture within the bound keeps its size. Sides as stored.
struct PixelSize {
    int Width = 0;
    int Height = 0;
};
PixelSize BoundedSize(int width, int height, int maxSide);

// How many parts a decode and scale runs in at once, each on a thread of its own (see DecodeUpright): two take
// about 0.65 of one's time, for about a quarter more CPU time.
constexpr int DecodeParts = 2;

// The picture upright with its longer side at most maxSide (0: full size), decoded at the nearest DCT scale
// at or above the bound. A picture of a quarter megapixel or more, stored in one scan, is decoded and scaled
// in parts that run at once, each on a thread of its own; with parts = 1 on the calling thread alone. Throws
// ImageError as RewriteJpeg does.
Bitmap DecodeUpright(std::span<const std::uint8_t> jpeg, int maxSide, int parts = DecodeParts);

// Decode (scaled in the DCT to the nearest size at or above the bound), resample to the bound, turn upright
// and encode; the decode and scale run in three parts at once, as DecodeUpright's do. Throws ImageError when
// the data is not a JPEG image or records an unknown orientation.
RewrittenJpeg RewriteJpeg(std::span<const std::uint8_t> jpeg, const JpegRewriteOptions& options);

} // namespace Platform::Media
