#pragma once

#include "platform/media/Bitmap.h"
#include "platform/media/ImageOrientation.h"

namespace Platform::Media {

// The stored bitmap turned and mirrored so that it stands upright; sides are swapped for the turned
// orientations. Every pixel is moved, none is interpolated.
Bitmap DrawUpright(const Bitmap& stored, ImageOrientation orientation);

// The bitmap resampled to width x height with a Lanczos-3 filter widened by the shrink factor, so a
// reduction averages every source pixel it covers instead of skipping some.
Bitmap Resample(Bitmap source, int width, int height);

} // namespace Platform::Media
