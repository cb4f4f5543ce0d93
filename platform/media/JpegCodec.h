#pragma once

#include "platform/media/Bitmap.h"

#include <cstdint>
#include <span>

namespace Platform::Media {

struct JpegInfo {
    int Width = 0;
    int Height = 0;
};

// The stored size of a JPEG, read from its header; ImageError when the data is not a JPEG image.
JpegInfo ReadJpegInfo(std::span<const std::uint8_t> jpeg);

// Decodes the JPEG at the smallest of the decoder's DCT scaling factors (1/8 up to full size) whose result is
// at least minWidth x minHeight; at full size when no minimum is asked for or none is small enough. Scaling inside the inverse DCT skips most of
// the decoding work and memory of a full-size bitmap.
Bitmap DecodeJpeg(std::span<const std::uint8_t> jpeg, int minWidth = 0, int minHeight = 0);

// Baseline JPEG, 4:2:0 chroma below quality 90 and 4:4:4 from there, with no metadata unless an EXIF
// payload (see ExifMetadata.h) is given.
ByteBuffer EncodeJpeg(const Bitmap& bitmap, int quality, std::span<const std::uint8_t> exifPayload = {});

} // namespace Platform::Media
