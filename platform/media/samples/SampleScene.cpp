/*
 * Paints synthetic photos by computing each pixel from formulas. RenderScene asks Scene for a
 * colour at each pixel centre and adds noise; Scene works in relative coordinates, so the picture
 * size matters only through the aspect. Scene and LabelArea derive the label from the same
 * constants, which is what makes bars drawn into LabelArea land on the white label. Randomness
 * comes from Hash alone, with no state kept, so equal size and seed repeat the picture. StoredAs
 * has to come after DrawBars, because the label area is given in upright coordinates.
 */
#include "platform/media/samples/SampleScene.h"

#include "platform/media/ImageDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform::Media::Samples {

namespace {

// The parcel in relative picture units, the label in relative parcel units.
constexpr double ParcelLeft = 0.22, ParcelRight = 0.78, ParcelTop = 0.50, ParcelBottom = 0.82;
constexpr double LabelLeft = 0.08, LabelRight = 0.92, LabelTop = 0.15, LabelBottom = 0.60;

// Mixes position and seed into well-spread bits; the unsigned products are meant to wrap around.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed)
{
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Keeps the low 24 bits, so the result runs from 0 to 1 with both ends possible.
double Unit(std::uint32_t h) { return (h & 0xFFFFFF) / double(0xFFFFFF); }

// Smooth value noise over a lattice of the given cell size (in relative units).
double ValueNoise(double u, double v, double cell, std::uint32_t seed)
{
    const double x = u / cell, y = v / cell;
    // u and v must not be negative: a negative floor does not fit the unsigned lattice index.
    const auto x0 = static_cast<std::uint32_t>(std::floor(x)), y0 = static_cast<std::uint32_t>(std::floor(y));
    const double fx = x - std::floor(x), fy = y - std::floor(y);
    // Eases the blend so its slope is zero at the lattice points, which hides the cell edges; fx =
    // 0.25 gives sx = 0.15625.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = Unit(Hash(x0, y0, seed)), b = Unit(Hash(x0 + 1, y0, seed));
    const double c = Unit(Hash(x0, y0 + 1, seed)), d = Unit(Hash(x0 + 1, y0 + 1, seed));
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

struct Colour {
    double R, G, B;
};

Colour Mix(Colour a, Colour b, double t) { return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t}; }

// u to the right, v downward, both 0 to 1 over the upright picture; aspect = width / height.
Colour Scene(double u, double v, double aspect, std::uint32_t seed)
{
    // Stays between 0.36 and 0.54, so neither v / horizon nor the division by 1 - horizon can meet
    // a zero.
    const double horizon = 0.45 + 0.06 * std::sin(u * 5.0 + seed) + 0.03 * std::sin(u * 17.0);
    Colour colour;
    if (v < horizon) {
        colour = Mix({70, 120, 200}, {190, 215, 240}, v / horizon);
        // Stretching v by 2.5 makes the clouds wider than they are high.
        const double cloud = ValueNoise(u * 1.0, v * 2.5, 0.08, seed + 7);
        if (cloud > 0.62)
            colour = Mix(colour, {245, 245, 250}, std::min(1.0, (cloud - 0.62) * 4));
        // Scaling by the aspect measures both distances in picture heights, so the sun is round in
        // any format.
        const double du = (u - 0.78) * aspect, dv = v - 0.14;
        const double sun = std::sqrt(du * du + dv * dv);
        if (sun < 0.07)
            colour = Mix({255, 240, 170}, colour, std::pow(sun / 0.07, 6));
    } else {
        const double depth = (v - horizon) / (1 - horizon);
        const double grass = ValueNoise(u, v, 0.004, seed + 3) * 0.6 + ValueNoise(u, v, 0.03, seed + 5) * 0.4;
        colour = Mix({60, 110, 40}, {120, 160, 60}, grass);
        colour = Mix(colour, {90, 80, 50}, depth * 0.3 * ValueNoise(u, v, 0.1, seed + 11));
    }

    // A parcel standing on the ground, with a white label.
    if (u > ParcelLeft && u < ParcelRight && v > ParcelTop && v < ParcelBottom) {
        // Painted over sky and ground alike, since the horizon can dip to 0.54, below the parcel's
        // top at 0.50.
        colour = Mix({170, 120, 70}, {150, 100, 55}, ValueNoise(u, v, 0.01, seed + 13));
        const double lu = (u - ParcelLeft) / (ParcelRight - ParcelLeft), lv = (v - ParcelTop) / (ParcelBottom - ParcelTop);
        if (lu > LabelLeft && lu < LabelRight && lv > LabelTop && lv < LabelBottom)
            colour = {235, 235, 228};
    }
    return colour;
}

} // namespace

Bitmap RenderScene(int width, int height, std::uint32_t seed)
{
    Bitmap bitmap(width, height);
    const double aspect = static_cast<double>(width) / height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour c = Scene((x + 0.5) / width, (y + 0.5) / height, aspect, seed);
            // One offset of at most 5 either way for all three channels, so the grain changes
            // brightness and not hue.
            const double noise = (Unit(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed + 99)) - 0.5) * 10;
            std::uint8_t* out = bitmap.At(x, y);
            // Clamped before the cast, because a double outside 0 to 255 has no defined value as a
            // byte.
            out[0] = static_cast<std::uint8_t>(std::clamp(c.R + noise, 0.0, 255.0));
            out[1] = static_cast<std::uint8_t>(std::clamp(c.G + noise, 0.0, 255.0));
            out[2] = static_cast<std::uint8_t>(std::clamp(c.B + noise, 0.0, 255.0));
        }
    }
    return bitmap;
}

Area LabelArea(int width, int height)
{
    const double left = ParcelLeft + LabelLeft * (ParcelRight - ParcelLeft);
    const double right = ParcelLeft + LabelRight * (ParcelRight - ParcelLeft);
    const double top = ParcelTop + LabelTop * (ParcelBottom - ParcelTop);
    const double bottom = ParcelTop + LabelBottom * (ParcelBottom - ParcelTop);
    // Rounds inward on all sides, so the area never reaches past the label. For 1280 x 960 the
    // left edge 338.9 becomes 339 and the right edge 941.1 becomes 941, a width of 602.
    const int x = static_cast<int>(std::ceil(left * width)), y = static_cast<int>(std::ceil(top * height));
    return {x, y, static_cast<int>(right * width) - x, static_cast<int>(bottom * height) - y};
}

void DrawBars(Bitmap& picture, Area area, const std::vector<bool>& modules)
{
    if (modules.empty() || area.Width <= 0)
        return;
    for (int x = 0; x < area.Width; ++x) {
        // Multiplying before dividing spreads the remainder over the bars and keeps the index
        // below modules.size(): 3 modules over 10 columns get 4, 3 and 3. An area with fewer
        // columns than modules loses some of them.
        const std::size_t module = static_cast<std::size_t>(x) * modules.size() / static_cast<std::size_t>(area.Width);
        if (!modules[module])
            continue;
        for (int y = 0; y < area.Height; ++y)
            std::memset(picture.At(area.X + x, area.Y + y), 25, Bitmap::Channels);
    }
}

Bitmap StoredAs(const Bitmap& upright, ImageOrientation orientation)
{
    // Turning back undoes the turn: a quarter turn the other way, every other orientation is its own inverse.
    switch (orientation) {
    case ImageOrientation::Left: return DrawUpright(upright, ImageOrientation::Right);
    case ImageOrientation::Right: return DrawUpright(upright, ImageOrientation::Left);
    default: return DrawUpright(upright, orientation);
    }
}

} // namespace Platform::Media::Samples
