#pragma once

#include "platform/media/Bitmap.h"
#include "platform/media/ImageOrientation.h"

#include <cstdint>
#include <vector>

namespace Platform::Media::Samples {

// A photo-like outdoor scene, upright: sky with clouds and sun over hills with grass, a parcel on the ground
// with a white label (LabelArea), and sensor noise. Apart from the noise it is a function of the seed and the
// relative position only, so two sizes show the same scene.
Bitmap RenderScene(int width, int height, std::uint32_t seed = 1);

// Where the parcel's label lies in a picture of the given size.
struct Area {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};
Area LabelArea(int width, int height);

// Dark bars for the true modules of a one-dimensional code, spread over the area's whole width and height.
void DrawBars(Bitmap& picture, Area area, const std::vector<bool>& modules);

// The bitmap a camera held in the given orientation stores for this upright picture.
Bitmap StoredAs(const Bitmap& upright, ImageOrientation orientation);

} // namespace Platform::Media::Samples
