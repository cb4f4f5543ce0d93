#pragma once

namespace Platform::Media {

// How the stored pixels must be turned to stand upright. The values are the platform's own numbering
// (not the EXIF one): the app's photo scaler is written against them.
enum class ImageOrientation {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    UpMirrored = 4,
    DownMirrored = 5,
    LeftMirrored = 6,
    RightMirrored = 7,
};

// EXIF tag 0x0112 values 1 to 8; anything else throws UnsupportedOrientationError.
ImageOrientation OrientationFromExif(int exifValue);
int ExifValueOf(ImageOrientation orientation);

// True for the four orientations whose upright picture has width and height swapped.
bool SwapsSides(ImageOrientation orientation);

// Where the stored pixel (x, y) of a width x height bitmap lands in the upright picture.
struct PixelPosition {
    int X = 0;
    int Y = 0;
};
PixelPosition UprightPosition(ImageOrientation orientation, int x, int y, int width, int height);

} // namespace Platform::Media
