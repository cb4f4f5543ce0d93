#pragma once

#include "platform/media/Bitmap.h"

#include <cstdint>
#include <memory>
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

// The rows of a JPEG, top to bottom, decoded one at a time at the DCT scale DecodeJpeg would choose, with the
// same pixels: a picture read this way is never held whole. Throws ImageError as DecodeJpeg does.
class JpegRowReader {
public:
    JpegRowReader(std::span<const std::uint8_t> jpeg, int minWidth = 0, int minHeight = 0);
    ~JpegRowReader();
    JpegRowReader(const JpegRowReader&) = delete;
    JpegRowReader& operator=(const JpegRowReader&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // The next row as packed RGB into row, which holds Width() pixels.
    void ReadRow(std::uint8_t* row);

    // Passes over the next count rows, never the last (whose reading ends the picture's). Their picture data
    // is still read, as a picture without restart markers needs to find where the next row starts, but not
    // turned into pixels: a row passed over costs about half of one decoded. The rows after are exactly those
    // a reading of every row gives.
    void SkipRows(int count);

    // Whether the picture is stored in one scan; one in several is read whole before the first row comes, so
    // a second reader of it holds a second copy.
    bool SingleScan() const { return singleScan_; }

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
    int width_ = 0;
    int height_ = 0;
    int rowsRead_ = 0;
    bool stopped_ = false; // by a fatal error after a warning: the rows left are black
    bool singleScan_ = false;
};

// Baseline JPEG, 4:2:0 chroma below quality 90 and 4:4:4 from there, with no metadata unless an EXIF
// payload (see ExifMetadata.h) is given. With parts above 1 the picture is cut into that many stretches of
// whole MCU rows (fewer when it has fewer rows), encoded at once on threads of their own and joined at
// restart markers, one restart interval a stretch: the same bytes as a single encode with that restart
// interval. A picture of one MCU row, or too wide for a stretch to fit a restart interval, is encoded whole.
ByteBuffer EncodeJpeg(const Bitmap& bitmap, int quality, std::span<const std::uint8_t> exifPayload = {},
                      int parts = 1);

} // namespace Platform::Media
