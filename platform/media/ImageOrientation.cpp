/*
 * Converts between EXIF orientation numbers and the enum's own numbering, and maps stored pixels
 * to their upright places. The two conversions are inverses and must change together. The sides
 * swap for exactly the orientations whose mapping puts y or bottom into X. Nothing here holds
 * state.
 */
#include "platform/media/ImageOrientation.h"

#include "platform/media/ImageError.h"

#include <string>

namespace Platform::Media {

ImageOrientation OrientationFromExif(int exifValue)
{
    switch (exifValue) {
    case 1: return ImageOrientation::Up;
    case 2: return ImageOrientation::UpMirrored;
    case 3: return ImageOrientation::Down;
    case 4: return ImageOrientation::DownMirrored;
    case 5: return ImageOrientation::LeftMirrored;
    case 6: return ImageOrientation::Right;
    case 7: return ImageOrientation::RightMirrored;
    case 8: return ImageOrientation::Left;
    }
    throw UnsupportedOrientationError("unsupported image orientation " + std::to_string(exifValue));
}

// Needs its own table because the numberings differ: Right is 3 in the enum but 6 in EXIF.
int ExifValueOf(ImageOrientation orientation)
{
    switch (orientation) {
    case ImageOrientation::Up: return 1;
    case ImageOrientation::UpMirrored: return 2;
    case ImageOrientation::Down: return 3;
    case ImageOrientation::DownMirrored: return 4;
    case ImageOrientation::LeftMirrored: return 5;
    case ImageOrientation::Right: return 6;
    case ImageOrientation::RightMirrored: return 7;
    case ImageOrientation::Left: return 8;
    }
    // Reached only by a value cast from outside the enum; a handler for
    // UnsupportedOrientationError does not catch this one.
    throw ImageError("unsupported image orientation " + std::to_string(static_cast<int>(orientation)));
}

bool SwapsSides(ImageOrientation orientation)
{
    switch (orientation) {
    case ImageOrientation::Left:
    case ImageOrientation::Right:
    case ImageOrientation::LeftMirrored:
    case ImageOrientation::RightMirrored:
        return true;
    // A value outside the enum also lands here and gives false, where UprightPosition would throw.
    default:
        return false;
    }
}

PixelPosition UprightPosition(ImageOrientation orientation, int x, int y, int width, int height)
{
    // Width and height are the stored sides, before any swap. With 4 x 3 stored and Right, pixel
    // (0, 0) has bottom 2 and lands at (2, 0), the top right corner of the 3 x 4 upright picture.
    const int right = width - 1 - x;
    const int bottom = height - 1 - y;
    switch (orientation) {
    case ImageOrientation::Up: return {x, y};
    case ImageOrientation::Down: return {right, bottom};
    case ImageOrientation::Left: return {y, right};             // a quarter turn anticlockwise
    case ImageOrientation::Right: return {bottom, x};           // a quarter turn clockwise
    case ImageOrientation::UpMirrored: return {right, y};
    case ImageOrientation::DownMirrored: return {x, bottom};
    case ImageOrientation::LeftMirrored: return {y, x};         // transposed
    case ImageOrientation::RightMirrored: return {bottom, right}; // transposed across the other diagonal
    }
    throw ImageError("unsupported image orientation " + std::to_string(static_cast<int>(orientation)));
}

} // namespace Platform::Media
