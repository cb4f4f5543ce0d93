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
// Scaled rows that are turned and resampled across together: enough for the pass across to vectorise, few
// enough to stay in the cache.
constexpr int BandRows = 32;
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
    Contributions result;
    if (inSize == outSize) {
        // A side that keeps its size: each index copies its own, one tap.
        result.Taps = 1;
        for (int i = 0; i < outSize; ++i)
            result.First.push_back(i);
        result.Weights.assign(static_cast<std::size_t>(outSize), WeightOne);
        return result;
    }
    const double ratio = static_cast<double>(inSize) / outSize;
    const double filterScale = std::max(1.0, ratio);
    const double support = 3.0 * filterScale;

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

// One row of a pass down the columns: the weighted sum of taps source rows.
void BlendRows(const std::int16_t* weights, int taps, const std::uint8_t* const* rows, std::size_t rowBytes,
               std::int32_t* __restrict sums, std::uint8_t* __restrict out)
{
    std::fill(sums, sums + rowBytes, WeightOne / 2);
    for (int k = 0; k < taps; ++k) {
        if (weights[k] == 0)
            continue;
        const std::int32_t weight = weights[k];
        const std::uint8_t* __restrict in = rows[k];
        for (std::size_t i = 0; i < rowBytes; ++i)
            sums[i] += weight * static_cast<std::int32_t>(in[i]);
    }
    for (std::size_t i = 0; i < rowBytes; ++i)
        out[i] = static_cast<std::uint8_t>(std::clamp(sums[i] >> WeightBits, 0, 255));
}

Bitmap ResampleColumns(const Bitmap& source, const Contributions& c, Bitmap&& spare)
{
    const int height = static_cast<int>(c.First.size());
    Bitmap result = Bitmap::Reuse(std::move(spare), source.Width, height);
    const std::size_t rowBytes = static_cast<std::size_t>(source.Width) * Bitmap::Channels;
    std::vector<std::int32_t> sums(rowBytes);
    std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(c.Taps));
    for (int y = 0; y < height; ++y) {
        for (int k = 0; k < c.Taps; ++k)
            rows[static_cast<std::size_t>(k)] = source.Row(c.First[static_cast<std::size_t>(y)] + k);
        BlendRows(&c.Weights[static_cast<std::size_t>(y) * c.Taps], c.Taps, rows.data(), rowBytes, sums.data(),
                  result.Row(y));
    }
    return result;
}

// The move upright is affine in (x, y): the upright index of the stored pixel (x, y) is
// Base + StepX * x + StepY * y, counted in pixels.
struct UprightMap {
    std::ptrdiff_t Base = 0;
    std::ptrdiff_t StepX = 0;
    std::ptrdiff_t StepY = 0;
};

UprightMap MapUpright(ImageOrientation orientation, int storedWidth, int storedHeight)
{
    const int uprightWidth = SwapsSides(orientation) ? storedHeight : storedWidth;
    auto linear = [&](int x, int y) {
        const PixelPosition p = UprightPosition(orientation, x, y, storedWidth, storedHeight);
        return static_cast<std::ptrdiff_t>(p.Y) * uprightWidth + p.X;
    };
    const std::ptrdiff_t base = linear(0, 0);
    return {base, linear(1, 0) - base, linear(0, 1) - base};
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

    // Tiles keep the turned orientations from striding through memory.
    const UprightMap map = MapUpright(orientation, stored.Width, stored.Height);
    for (int ty = 0; ty < stored.Height; ty += Tile) {
        const int yEnd = std::min(stored.Height, ty + Tile);
        for (int tx = 0; tx < stored.Width; tx += Tile) {
            const int xEnd = std::min(stored.Width, tx + Tile);
            for (int y = ty; y < yEnd; ++y) {
                const std::uint8_t* in = stored.At(tx, y);
                std::ptrdiff_t target = map.Base + map.StepY * y + map.StepX * tx;
                for (int x = tx; x < xEnd; ++x, in += Bitmap::Channels, target += map.StepX)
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
    const std::size_t rowBytes = static_cast<std::size_t>(stored.Width) * Bitmap::Channels;
    int y = 0;
    return ScaleUpright(
        stored.Width, stored.Height, [&](std::uint8_t* row) { std::memcpy(row, stored.Row(y++), rowBytes); }, width,
        height, orientation);
}

Bitmap ScaleUpright(int sourceWidth, int sourceHeight, const RowSource& readRow, int width, int height,
                    ImageOrientation orientation)
{
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        throw ImageError("cannot resample " + std::to_string(sourceWidth) + "x" + std::to_string(sourceHeight)
                         + " to " + std::to_string(width) + "x" + std::to_string(height));

    // The upright picture is the one buffer the size of a picture: a turned orientation needs every row
    // before it can write its first. All else is a few rows, reused band after band, so it stays in the
    // cache and touches no fresh memory past the first band.
    const bool swap = SwapsSides(orientation);
    Bitmap upright(swap ? height : width, swap ? width : height);
    const UprightMap map = MapUpright(orientation, width, height);
    const Contributions down = ComputeContributions(sourceHeight, height);
    const Contributions across = ComputeContributions(sourceWidth, width);

    const std::size_t rowBytes = static_cast<std::size_t>(sourceWidth) * Bitmap::Channels;
    std::vector<std::uint8_t> ring(rowBytes * static_cast<std::size_t>(down.Taps));
    auto ringRow = [&](int sourceY) { return ring.data() + static_cast<std::size_t>(sourceY % down.Taps) * rowBytes; };
    std::vector<const std::uint8_t*> taps(static_cast<std::size_t>(down.Taps));
    std::vector<std::int32_t> sums(rowBytes);
    int rowsRead = 0;
    Bitmap band, turn, scaled;
    for (int top = 0; top < height; top += BandRows) {
        const int rows = std::min(BandRows, height - top);
        band = Bitmap::Reuse(std::move(band), sourceWidth, rows);

        // Pass 1, as the source rows come: the stored height, from a ring of the last rows read.
        for (int y = top; y < top + rows; ++y) {
            const int first = down.First[static_cast<std::size_t>(y)];
            for (; rowsRead < first + down.Taps; ++rowsRead)
                readRow(ringRow(rowsRead));
            for (int k = 0; k < down.Taps; ++k)
                taps[static_cast<std::size_t>(k)] = ringRow(first + k);
            BlendRows(&down.Weights[static_cast<std::size_t>(y) * down.Taps], down.Taps, taps.data(), rowBytes,
                      sums.data(), band.Row(y - top));
        }

        // Pass 2: the band's rows turned into columns, where pass 3 vectorises as pass 1 does.
        turn = DrawUpright(band, ImageOrientation::LeftMirrored, std::move(turn));

        // Pass 3: the stored width.
        const Bitmap* columns = &turn;
        if (width != sourceWidth) {
            scaled = ResampleColumns(turn, across, std::move(scaled));
            columns = &scaled;
        }

        // Pass 4: into the upright picture. Row x of the columns holds the stored pixels (x, top) onwards.
        for (int x = 0; x < columns->Height; ++x) {
            const std::uint8_t* in = columns->Row(x);
            std::ptrdiff_t target = map.Base + map.StepX * x + map.StepY * top;
            for (int j = 0; j < rows; ++j, in += Bitmap::Channels, target += map.StepY)
                std::memcpy(upright.Pixels.data() + target * Bitmap::Channels, in, Bitmap::Channels);
        }
    }
    // The last rows no output row reads are read all the same, so a damaged end fails here as it would in a
    // whole decode.
    for (; rowsRead < sourceHeight; ++rowsRead)
        readRow(ringRow(rowsRead));
    return upright;
}

} // namespace Platform::Media
