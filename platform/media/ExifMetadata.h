#pragma once

#include "platform/media/ImageOrientation.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Platform::Media {

// The payload of a JPEG's EXIF segment (APP1, starting with "Exif\0\0"), or an empty span when the file
// has none. Only the markers before the image data are walked.
std::span<const std::uint8_t> FindExifPayload(std::span<const std::uint8_t> jpeg);

// The orientation recorded with a JPEG: Up when none is recorded; UnsupportedOrientationError for a value
// outside 1 to 8, ImageError for a malformed entry.
ImageOrientation ReadOrientation(std::span<const std::uint8_t> jpeg);

// An EXIF payload that records nothing but the orientation.
std::vector<std::uint8_t> MakeExifPayload(ImageOrientation orientation);

// The given EXIF payload with its orientation and pixel dimensions replaced, everything else kept.
std::vector<std::uint8_t> RewriteExifPayload(std::span<const std::uint8_t> payload, ImageOrientation orientation,
                                             int width, int height);

} // namespace Platform::Media
