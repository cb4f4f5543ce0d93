#pragma once

#include "platform/media/Bitmap.h"
#include "platform/media/ImageOrientation.h"

#include <cstdint>

namespace Platform::Media::Samples {

// A photo-like outdoor scene (sky, sun, hills with grass texture, a parcel with a label, sensor noise),
// drawn for an upright picture of uprightWidth x uprightHeight and returned as a camera held in the given
// orientation would store it. The picture is a function of the seed and the relative position only, so
// two sizes show the same scene.
Bitmap RenderScene(int uprightWidth, int uprightHeight, ImageOrientation stored, std::uint32_t seed = 1);

} // namespace Platform::Media::Samples
