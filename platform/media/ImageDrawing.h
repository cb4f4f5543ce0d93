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

// Resampled to width x height (sides as stored) and drawn upright, in one go. Both resampling passes run
// down the columns, where they vectorise, with a turn in between that brings the rows into the columns: a
// turned orientation makes that turn on its way upright, the others need one turn more at the end.
Bitmap ScaleUpright(Bitmap stored, int width, int height, ImageOrientation orientation);

} // namespace Platform::Media
