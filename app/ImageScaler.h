#pragma once

#include "app/ImageScaleResult.h"

#include <cstdint>
#include <span>
#include <string>

// The photo scaler's service interface: the screens look the scaler up by it in the dependency service.
class IImageScaler {
public:
    virtual ~IImageScaler() = default;

    virtual ImageScaleResult ScaleAndRotate(const std::string& path) = 0;
};

// Rewrites a photo file in place: longer side at most MaxSide, pixels upright for the orientation recorded
// with the photo, JPEG at Quality with no orientation left in the file. Any failure throws before the file
// has changed: the new photo replaces the old one in one rename. Keeps no state; callable from any thread.
class ImageScaler final : public IImageScaler {
public:
    static constexpr int MaxSide = 2500;
    static constexpr int Quality = 85;
    // Well above any phone camera's picture; larger ones are refused before decoding, which keeps the
    // scaler's memory bounded whatever a file claims.
    static constexpr std::int64_t MaxPixels = 100'000'000;
    // A JPEG in several scans (progressive) is decoded through a buffer of all its coefficients, two bytes
    // each; such pictures are refused when that buffer would pass this.
    static constexpr std::int64_t MaxCoefficientBytes = 32ll * 1024 * 1024;
    // The whole file is read into memory, so a larger one is refused before reading. A phone's photo at the
    // pixel limit stays well below it.
    static constexpr std::int64_t MaxFileBytes = 48ll * 1024 * 1024;

    ImageScaleResult ScaleAndRotate(const std::string& path) override;

    // Throws ImageError unless the bytes are a whole JPEG picture within the limits above: every marker
    // segment complete, picture data up to the end-of-image marker (a file still being written, or cut
    // short, has none). Only the structure is read, nothing is decoded.
    static void CheckPhoto(std::span<const std::uint8_t> jpeg);
};
