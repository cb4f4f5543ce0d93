#include "platform/media/ImageDrawing.h"

#include "platform/media/ImageError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Media {

namespace {

constexpr int Tile = 64;
constexpr int WeightBits = 14;
constexpr int WeightOne = 1 << WeightBits;

// Each output index of one axis reads Taps consecutive source indices from First, with fixed-point weights
// that sum to WeightOne. Every index has the same tap count (near the edges the window is moved inside and
// the taps beyond the filter weigh nothing), which keeps the inner loops simple.
struct Contributions {
    int Taps = 0;
    std::vector<int> First;
    std::vector<std::int16_t> Weights; // Taps per output index
};

double Lanczos3(double x)
{
    x = std::abs(x);
    if (x < 1e-9)
        return 1.0;
    if (x >= 3.0)
        return 0.0;
    const double px = std::numbers::pi * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

Contributions ComputeContributions(int inSize, int outSize)
{
    const double ratio = static_cast<double>(inSize) / outSize;
    const double filterScale = std::max(1.0, ratio);
    const double support = 3.0 * filterScale;

    Contributions result;
    result.Taps = std::min(inSize, static_cast<int>(std::ceil(support)) * 2 + 1);
    result.First.resize(outSize);
    result.Weights.assign(static_cast<std::size_t>(outSize) * result.Taps, 0);

    std::vector<double> raw(result.Taps);
    for (int i = 0; i < outSize; ++i) {
        const double center = (i + 0.5) * ratio;
        int first = static_cast<int>(std::floor(center - support + 0.5));
        first = std::clamp(first, 0, inSize - result.Taps);
        double sum = 0.0;
        for (int k = 0; k < result.Taps; ++k) {
            raw[k] = Lanczos3((first + k + 0.5 - center) / filterScale);
            sum += raw[k];
        }
        // The rounding error goes to the heaviest tap, so the weights sum up exactly and flat areas keep
        // their exact colour.
        std::int16_t* weights = &result.Weights[static_cast<std::size_t>(i) * result.Taps];
        int fixedSum = 0;
        int heaviest = 0;
        for (int k = 0; k < result.Taps; ++k) {
            weights[k] = static_cast<std::int16_t>(std::lround(raw[k] / sum * WeightOne));
            fixedSum += weights[k];
            if (weights[k] > weights[heaviest])
                heaviest = k;
        }
        weights[heaviest] = static_cast<std::int16_t>(weights[heaviest] + WeightOne - fixedSum);
        result.First[i] = first;
    }
    return result;
}

Bitmap ResampleColumns(const Bitmap& source, int height, Bitmap&& spare)
{
    const Contributions c = ComputeContributions(source.Height, height);
    Bitmap result = Bitmap::Reuse(std::move(spare), source.Width, height);
    const std::size_t rowBytes = static_cast<std::size_t>(source.Width) * Bitmap::Channels;
    std::vector<std::int32_t> sums(rowBytes);
    for (int y = 0; y < height; ++y) {
        std::int32_t* __restrict sum = sums.data();
        std::fill(sum, sum + rowBytes, WeightOne / 2);
        const std::int16_t* w = &c.Weights[static_cast<std::size_t>(y) * c.Taps];
        for (int k = 0; k < c.Taps; ++k) {
            if (w[k] == 0)
                continue;
            const std::int32_t weight = w[k];
            const std::uint8_t* __restrict in = source.Row(c.First[y] + k);
            for (std::size_t i = 0; i < rowBytes; ++i)
                sum[i] += weight * static_cast<std::int32_t>(in[i]);
        }
        std::uint8_t* __restrict out = result.Row(y);
        for (std::size_t i = 0; i < rowBytes; ++i)
            out[i] = static_cast<std::uint8_t>(std::clamp(sum[i] >> WeightBits, 0, 255));
    }
    return result;
}

// The orientation that, applied to the transposed stored picture, gives what the given orientation gives
// applied to the stored picture itself; defined for the orientations that keep the sides.
ImageOrientation AfterTranspose(ImageOrientation orientation)
{
    switch (orientation) {
    case ImageOrientation::Up: return ImageOrientation::LeftMirrored;
    case ImageOrientation::Down: return ImageOrientation::RightMirrored;
    case ImageOrientation::UpMirrored: return ImageOrientation::Right;
    case ImageOrientation::DownMirrored: return ImageOrientation::Left;
    default: throw ImageError("orientation swaps the sides");
    }
}

Bitmap DrawUpright(const Bitmap& stored, ImageOrientation orientation, Bitmap&& spare)
{
    const bool swap = SwapsSides(orientation);
    if (orientation == ImageOrientation::Up) {
        Bitmap upright(stored.Width, stored.Height);
        upright.Pixels = stored.Pixels;
        return upright;
    }
    // Every pixel is written below, so the spare's old bytes never show.
    Bitmap upright = Bitmap::Reuse(std::move(spare), swap ? stored.Height : stored.Width,
                                   swap ? stored.Width : stored.Height);

    // The move is affine in (x, y), so the destination index of every stored pixel is a base plus one step
    // per column and one per row; tiles keep the turned orientations from striding through memory.
    auto linear = [&](PixelPosition p) {
        return static_cast<std::ptrdiff_t>(p.Y) * upright.Width + p.X;
    };
    const std::ptrdiff_t base = linear(UprightPosition(orientation, 0, 0, stored.Width, stored.Height));
    const std::ptrdiff_t stepX = linear(UprightPosition(orientation, 1, 0, stored.Width, stored.Height)) - base;
    const std::ptrdiff_t stepY = linear(UprightPosition(orientation, 0, 1, stored.Width, stored.Height)) - base;

    for (int ty = 0; ty < stored.Height; ty += Tile) {
        const int yEnd = std::min(stored.Height, ty + Tile);
        for (int tx = 0; tx < stored.Width; tx += Tile) {
            const int xEnd = std::min(stored.Width, tx + Tile);
            for (int y = ty; y < yEnd; ++y) {
                const std::uint8_t* in = stored.At(tx, y);
                std::ptrdiff_t target = base + stepY * y + stepX * tx;
                for (int x = tx; x < xEnd; ++x, in += Bitmap::Channels, target += stepX)
                    std::memcpy(upright.Pixels.data() + target * Bitmap::Channels, in, Bitmap::Channels);
            }
        }
    }
    return upright;
}

} // namespace

Bitmap DrawUpright(const Bitmap& stored, ImageOrientation orientation)
{
    return DrawUpright(stored, orientation, Bitmap());
}

Bitmap Resample(Bitmap source, int width, int height)
{
    return ScaleUpright(std::move(source), width, height, ImageOrientation::Up);
}

Bitmap ScaleUpright(Bitmap stored, int width, int height, ImageOrientation orientation)
{
    if (width <= 0 || height <= 0 || stored.Width <= 0 || stored.Height <= 0)
        throw ImageError("cannot resample " + std::to_string(stored.Width) + "x" + std::to_string(stored.Height)
                         + " to " + std::to_string(width) + "x" + std::to_string(height));

    // A 12-megapixel picture is thousands of pages, and the first touch of each costs a fault that, where
    // huge pages are scarce, costs more than the pass itself. Each pass therefore writes into the memory of
    // the picture two passes back (spare), which it no longer needs: the whole scale touches the fresh
    // pages of two pictures, however many passes it takes.
    Bitmap spare;
    auto next = [&](Bitmap&& result) {
        spare = std::exchange(stored, std::move(result));
    };

    // Pass 1: the stored height.
    if (height != stored.Height)
        next(ResampleColumns(stored, height, std::move(spare)));
    if (width == stored.Width)
        return orientation == ImageOrientation::Up ? std::move(stored)
                                                   : DrawUpright(stored, orientation, std::move(spare));

    // Pass 2: turn the stored rows into columns. A turned orientation does that on its way upright; the
    // others are transposed here and turned back in pass 4.
    const bool turned = SwapsSides(orientation);
    next(DrawUpright(stored, turned ? orientation : ImageOrientation::LeftMirrored, std::move(spare)));

    // Pass 3: the stored width, now running down the columns.
    next(ResampleColumns(stored, width, std::move(spare)));
    if (turned)
        return stored;

    // Pass 4: from the transposed picture to upright, which is the orientation applied after a transpose.
    return DrawUpright(stored, AfterTranspose(orientation), std::move(spare));
}

} // namespace Platform::Media
