#pragma once

#include "app/ImageScaleResult.h"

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

    ImageScaleResult ScaleAndRotate(const std::string& path) override;
};
