#include "platform/media/ImageDrawing.h"

#include "platform/media/ImageError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::Media {

namespace {

constexpr int Tile = 64;
// Scaled rows that are turned and resampled across together: enough for the pass across to vectorise, few
// enough to stay in the cache. A quarter turn writes each band as a stretch of every upright row; at 32 rows
// a stretch is a cache line and a half, and the lines it shares with the next band's are fetched twice, which
// cost a third of the pass across.
constexpr int BandRows = 64;
// Stored rows a quarter turn reads down together. Each column's walk down them touches a page a row; at 64 rows
// the turn took about a sixth longer than at 16 (likely the data TLB), and at 8 the short stretches cost more.
constexpr int TurnRows = 16;
constexpr int WeightBits = 14;
constexpr int WeightOne = 1 << WeightBits;

} // namespace

// Each output index of one axis reads Taps consecutive source indices from First, with fixed-point weights
// that sum to WeightOne. Every index has the same tap count (near the edges the window is moved inside and
// the taps beyond the filter weigh nothing), which keeps the inner loops simple. Outside the file's own
// namespace, as UprightScaling holds it.
struct Contributions {
    int Taps = 0;
    std::vector<int> First;
    std::vector<std::int16_t> Weights; // Taps per output index
    // Per output index, how many taps from First weigh anything: the rest are zero, and the blend skips them.
    // At a shrink near 1 most windows have a tap fewer than the widest, and the blend pairs its taps, so the
    // odd tap cost a quarter of the blend.
    std::vector<int> Used;
};

namespace {

Contributions WithUsedTaps(Contributions c)
{
    c.Used.resize(c.First.size());
    for (std::size_t i = 0; i < c.First.size(); ++i) {
        const std::int16_t* w = &c.Weights[i * static_cast<std::size_t>(c.Taps)];
        int used = c.Taps;
        while (used > 1 && w[used - 1] == 0)
            --used;
        c.Used[i] = used;
    }
    return c;
}

double Lanczos3(double x)
{
    x = std::abs(x);
    if (x < 1e-9)
        return 1.0;
    if (x >= 3.0)
        return 0.0;
    // sin(px) from sin(px / 3) (sin 3a = 3 sin a - 4 sin^3 a): one sine a tap instead of two.
    const double px = std::numbers::pi * x;
    const double s = std::sin(px / 3.0);
    return 3.0 * s * s * (3.0 - 4.0 * s * s) / (px * px);
}

// The window is one tap wider than the filter, and which tap falls outside it moves with each index: the
// windows are moved onto their nonzero taps and cut to the widest of those, which saves the blend a tap.
Contributions WithoutZeroTaps(Contributions c, int inSize)
{
    const std::size_t count = c.First.size();
    std::vector<int> lead(count);
    int taps = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int16_t* w = &c.Weights[i * static_cast<std::size_t>(c.Taps)];
        int a = 0, b = c.Taps - 1;
        while (a < b && w[a] == 0)
            ++a;
        while (b > a && w[b] == 0)
            --b;
        lead[i] = a;
        taps = std::max(taps, b - a + 1);
    }
    if (taps == c.Taps)
        return c;
    Contributions trimmed;
    trimmed.Taps = taps;
    trimmed.First.resize(count);
    trimmed.Weights.assign(count * static_cast<std::size_t>(taps), 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int16_t* w = &c.Weights[i * static_cast<std::size_t>(c.Taps)];
        const int start = c.First[i] + lead[i];
        const int first = std::clamp(start, 0, inSize - taps);
        trimmed.First[i] = first;
        for (int k = 0; k < c.Taps; ++k) {
            const int at = c.First[i] + k - first;
            if (w[k] != 0)
                trimmed.Weights[i * static_cast<std::size_t>(taps) + static_cast<std::size_t>(at)] = w[k];
        }
    }
    return trimmed;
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
        return WithUsedTaps(std::move(result));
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
    return WithUsedTaps(WithoutZeroTaps(std::move(result), inSize));
}

#if defined(__x86_64__)
// BlendRows's blocks at twice the width from byte i, on processors that have AVX2; returns where it stopped. The
// unpacks and packs work within each 16-byte lane, so the bytes come out in their order.
__attribute__((target("avx2"))) std::size_t BlendRowsWide(const std::int16_t* weights, int taps,
                                                          const std::uint8_t* const* rows, std::size_t rowBytes,
                                                          std::uint8_t* __restrict out, std::size_t i)
{
    constexpr std::size_t Block = 32;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi32(WeightOne / 2);
    for (; i + Block <= rowBytes; i += Block) {
        __m256i sum0 = half, sum1 = half, sum2 = half, sum3 = half;
        for (int k = 0; k < taps; k += 2) {
            const bool pair = k + 1 < taps;
            const std::uint16_t w0 = static_cast<std::uint16_t>(weights[k]);
            const std::uint16_t w1 = pair ? static_cast<std::uint16_t>(weights[k + 1]) : 0;
            const __m256i w = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(w0) | (std::uint32_t{w1} << 16)));
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[pair ? k + 1 : k] + i));
            const __m256i low = _mm256_unpacklo_epi8(a, b), high = _mm256_unpackhi_epi8(a, b);
            sum0 = _mm256_add_epi32(sum0, _mm256_madd_epi16(_mm256_unpacklo_epi8(low, zero), w));
            sum1 = _mm256_add_epi32(sum1, _mm256_madd_epi16(_mm256_unpackhi_epi8(low, zero), w));
            sum2 = _mm256_add_epi32(sum2, _mm256_madd_epi16(_mm256_unpacklo_epi8(high, zero), w));
            sum3 = _mm256_add_epi32(sum3, _mm256_madd_epi16(_mm256_unpackhi_epi8(high, zero), w));
        }
        const __m256i low = _mm256_packs_epi32(_mm256_srai_epi32(sum0, WeightBits), _mm256_srai_epi32(sum1, WeightBits));
        const __m256i high = _mm256_packs_epi32(_mm256_srai_epi32(sum2, WeightBits), _mm256_srai_epi32(sum3, WeightBits));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
    }
    return i;
}

// The same blocks four times as wide, on processors with AVX-512BW: a core that runs 512-bit operations whole
// does the blend in half the instructions. The weight pairs are broadcast once per row, not once per block.
__attribute__((target("avx512bw"))) std::size_t BlendRowsWidest(const std::int16_t* weights, int taps,
                                                                const std::uint8_t* const* rows,
                                                                std::size_t rowBytes, std::uint8_t* __restrict out)
{
    constexpr std::size_t Block = 64;
    constexpr int MostPairs = 8;
    const int pairs = (taps + 1) / 2;
    if (pairs > MostPairs || rowBytes < Block)
        return 0;
    __m512i pairWeights[MostPairs];
    const std::uint8_t* pairRows[MostPairs][2];
    for (int p = 0; p < pairs; ++p) {
        const int k = 2 * p;
        const bool pair = k + 1 < taps;
        const std::uint16_t w0 = static_cast<std::uint16_t>(weights[k]);
        const std::uint16_t w1 = pair ? static_cast<std::uint16_t>(weights[k + 1]) : 0;
        pairWeights[p] = _mm512_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(w0) | (std::uint32_t{w1} << 16)));
        pairRows[p][0] = rows[k];
        pairRows[p][1] = rows[pair ? k + 1 : k];
    }
    const __m512i zero = _mm512_setzero_si512();
    const __m512i half = _mm512_set1_epi32(WeightOne / 2);
    std::size_t i = 0;
    for (; i + Block <= rowBytes; i += Block) {
        __m512i sum0 = half, sum1 = half, sum2 = half, sum3 = half;
        for (int p = 0; p < pairs; ++p) {
            const __m512i w = pairWeights[p];
            const __m512i a = _mm512_loadu_si512(pairRows[p][0] + i);
            const __m512i b = _mm512_loadu_si512(pairRows[p][1] + i);
            const __m512i low = _mm512_unpacklo_epi8(a, b), high = _mm512_unpackhi_epi8(a, b);
            sum0 = _mm512_add_epi32(sum0, _mm512_madd_epi16(_mm512_unpacklo_epi8(low, zero), w));
            sum1 = _mm512_add_epi32(sum1, _mm512_madd_epi16(_mm512_unpackhi_epi8(low, zero), w));
            sum2 = _mm512_add_epi32(sum2, _mm512_madd_epi16(_mm512_unpacklo_epi8(high, zero), w));
            sum3 = _mm512_add_epi32(sum3, _mm512_madd_epi16(_mm512_unpackhi_epi8(high, zero), w));
        }
        // The masked shifts, as g++ warns of the unmasked one's undefined pass-through.
        const __mmask16 all = 0xffff;
        const __m512i low = _mm512_packs_epi32(_mm512_maskz_srai_epi32(all, sum0, WeightBits),
                                               _mm512_maskz_srai_epi32(all, sum1, WeightBits));
        const __m512i high = _mm512_packs_epi32(_mm512_maskz_srai_epi32(all, sum2, WeightBits),
                                                _mm512_maskz_srai_epi32(all, sum3, WeightBits));
        _mm512_storeu_si512(out + i, _mm512_packus_epi16(low, high));
    }
    return i;
}

bool HasAvx512()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512bw") != 0;
    }();
    return has;
}

bool HasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init(); // the check may come before the library's own start-up has run it
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

// One row of a pass down the columns: the weighted sum of taps source rows, rounded and clamped to a byte.
// Every byte's sum is held in registers across all the taps, which pmaddwd takes two at a time: the bytes of
// two rows interleaved (one unpack of the pair, then widened to 16 bits) against the pair of their weights.
// The sums are exactly those of the plain loop below (which does the bytes past the last whole block), so both
// give the same picture.
void BlendRows(const std::int16_t* weights, int taps, const std::uint8_t* const* rows, std::size_t rowBytes,
               std::uint8_t* __restrict out)
{
    std::size_t i = 0;
#if defined(__x86_64__)
    if (HasAvx512())
        i = BlendRowsWidest(weights, taps, rows, rowBytes, out);
    if (HasAvx2())
        i = BlendRowsWide(weights, taps, rows, rowBytes, out, i);
#endif
#if defined(__SSE2__)
    constexpr std::size_t Block = 16;
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi32(WeightOne / 2);
    for (; i + Block <= rowBytes; i += Block) {
        __m128i sum0 = half, sum1 = half, sum2 = half, sum3 = half;
        for (int k = 0; k < taps; k += 2) {
            const bool pair = k + 1 < taps;
            const std::uint16_t w0 = static_cast<std::uint16_t>(weights[k]);
            const std::uint16_t w1 = pair ? static_cast<std::uint16_t>(weights[k + 1]) : 0;
            const __m128i w = _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(w0) | (std::uint32_t{w1} << 16)));
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i));
            // An odd last tap pairs with its own row under a weight of zero.
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[pair ? k + 1 : k] + i));
            const __m128i low = _mm_unpacklo_epi8(a, b), high = _mm_unpackhi_epi8(a, b);
            sum0 = _mm_add_epi32(sum0, _mm_madd_epi16(_mm_unpacklo_epi8(low, zero), w));
            sum1 = _mm_add_epi32(sum1, _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), w));
            sum2 = _mm_add_epi32(sum2, _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), w));
            sum3 = _mm_add_epi32(sum3, _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), w));
        }
        // A shifted sum lies well inside 16 bits; the packs clamp it to a byte as the plain loop does.
        const __m128i low = _mm_packs_epi32(_mm_srai_epi32(sum0, WeightBits), _mm_srai_epi32(sum1, WeightBits));
        const __m128i high = _mm_packs_epi32(_mm_srai_epi32(sum2, WeightBits), _mm_srai_epi32(sum3, WeightBits));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < rowBytes; ++i) {
        std::int32_t sum = WeightOne / 2;
        for (int k = 0; k < taps; ++k)
            sum += weights[k] * static_cast<std::int32_t>(rows[k][i]);
        out[i] = static_cast<std::uint8_t>(std::clamp(sum >> WeightBits, 0, 255));
    }
}

// Resamples the columns of source (down its rows) to c's size; row y of the result goes to outRow(y), which
// holds as many bytes as a source row.
template <class OutRow>
void ResampleColumns(const Bitmap& source, const Contributions& c, OutRow outRow)
{
    const int height = static_cast<int>(c.First.size());
    const std::size_t rowBytes = static_cast<std::size_t>(source.Width) * Bitmap::Channels;
    std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(c.Taps));
    for (int y = 0; y < height; ++y) {
        for (int k = 0; k < c.Taps; ++k)
            rows[static_cast<std::size_t>(k)] = source.Row(c.First[static_cast<std::size_t>(y)] + k);
        BlendRows(&c.Weights[static_cast<std::size_t>(y) * c.Taps], c.Used[static_cast<std::size_t>(y)], rows.data(),
                  rowBytes, outRow(y));
    }
}

Bitmap ResampleColumns(const Bitmap& source, const Contributions& c, Bitmap&& spare)
{
    Bitmap result = Bitmap::Reuse(std::move(spare), source.Width, static_cast<int>(c.First.size()));
    ResampleColumns(source, c, [&](int y) { return result.Row(y); });
    return result;
}

} // namespace

// The move upright is affine in (x, y): the upright index of the stored pixel (x, y) is
// Base + StepX * x + StepY * y, counted in pixels.
struct UprightMap {
    std::ptrdiff_t Base = 0;
    std::ptrdiff_t StepX = 0;
    std::ptrdiff_t StepY = 0;
};

namespace {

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

    const UprightMap map = MapUpright(orientation, stored.Width, stored.Height);
    if (map.StepY == 1 || map.StepY == -1) {
        // A quarter turn makes each stored column a stretch of an upright row. Written in address order, a
        // pixel goes as one 4-byte move whose spare byte the next pixel overwrites: half the moves of
        // the 2 + 1 bytes a 3-byte copy takes. Only a stretch's last pixel, and the last stored column (whose
        // last byte ends the buffer), go as 3 bytes.
        const int height = stored.Height;
        const std::ptrdiff_t step = map.StepY * static_cast<std::ptrdiff_t>(stored.Width) * Bitmap::Channels;
        std::uint8_t* const pixels = upright.Pixels.data();
        for (int done = 0; done < height; done += TurnRows) {
            const int count = std::min(TurnRows, height - done);
            const int firstY = map.StepY > 0 ? done : height - 1 - done;
            const bool endsStretch = done + count == height;
            for (int x = 0; x < stored.Width; ++x) {
                const std::uint8_t* in = stored.At(x, firstY);
                std::uint8_t* target = pixels + (map.Base + map.StepX * x + map.StepY * firstY) * Bitmap::Channels;
                const int whole = x + 1 < stored.Width ? count - (endsStretch ? 1 : 0) : 0;
                int j = 0;
                for (; j < whole; ++j, in += step, target += Bitmap::Channels) {
                    std::uint32_t pixel;
                    std::memcpy(&pixel, in, sizeof pixel);
                    std::memcpy(target, &pixel, sizeof pixel);
                }
                for (; j < count; ++j, in += step, target += Bitmap::Channels)
                    std::memcpy(target, in, Bitmap::Channels);
            }
        }
        return upright;
    }
    // Tiles keep the turned orientations from striding through memory.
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
    int y = 0;
    return ScaleUpright(
        stored.Width, stored.Height, [&] { return static_cast<const std::uint8_t*>(stored.Row(y++)); }, width,
        height, orientation);
}

struct UprightScaling::Plan {
    int SourceWidth = 0;
    int SourceHeight = 0;
    int Width = 0;
    int Height = 0;
    UprightMap Map;
    Contributions Down;
    Contributions Across;
};

UprightScaling::UprightScaling(int sourceWidth, int sourceHeight, int width, int height, ImageOrientation orientation,
                               bool makeAside)
{
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        throw ImageError("cannot resample " + std::to_string(sourceWidth) + "x" + std::to_string(sourceHeight)
                         + " to " + std::to_string(width) + "x" + std::to_string(height));
    plan_ = std::make_unique<Plan>(Plan{sourceWidth, sourceHeight, width, height,
                                        MapUpright(orientation, width, height),
                                        ComputeContributions(sourceHeight, height),
                                        ComputeContributions(sourceWidth, width)});
    // The upright picture is the one buffer the size of a picture: a turned orientation needs every row
    // before it can write its first. All else is a few rows, reused band after band, so it stays in the
    // cache and touches no fresh memory past the first band.
    const bool swap = SwapsSides(orientation);
    const int uprightWidth = swap ? height : width;
    const int uprightHeight = swap ? width : height;
    auto make = [this, uprightWidth, uprightHeight] {
        try {
            upright_ = Bitmap(uprightWidth, uprightHeight);
        } catch (...) {
            uprightError_ = std::current_exception();
        }
        uprightMade_.count_down();
    };
    if (makeAside
        && static_cast<std::size_t>(uprightWidth) * static_cast<std::size_t>(uprightHeight) * Bitmap::Channels
        >= ByteBuffer::HugePageSize)
        uprightMaker_ = std::jthread(make);
    else
        make();
}

Bitmap& UprightScaling::Upright()
{
    uprightMade_.wait();
    if (uprightError_)
        std::rethrow_exception(uprightError_);
    return upright_;
}

UprightScaling::~UprightScaling() = default;

int UprightScaling::FirstSourceRow(int row) const
{
    return plan_->Down.First[static_cast<std::size_t>(std::clamp(row, 0, plan_->Height - 1))];
}

Bitmap UprightScaling::Take()
{
    return std::move(Upright());
}

void UprightScaling::ScaleRows(int from, int to, const RowSource& readRow)
{
    const Plan& plan = *plan_;
    const Contributions& down = plan.Down;
    const Contributions& across = plan.Across;
    const UprightMap& map = plan.Map;
    const int sourceWidth = plan.SourceWidth;
    const int width = plan.Width;
    from = std::clamp(from, 0, plan.Height);
    to = std::clamp(to, from, plan.Height);

    const std::size_t rowBytes = static_cast<std::size_t>(sourceWidth) * Bitmap::Channels;
    // The last rows read, where the source keeps them; a filter wider than that copies them into a ring.
    const bool borrow = down.Taps <= RowSourceKeeps;
    std::vector<std::uint8_t> ring(borrow ? 0 : rowBytes * static_cast<std::size_t>(down.Taps));
    std::vector<const std::uint8_t*> lastRows(static_cast<std::size_t>(down.Taps));
    auto read = [&](int sourceY) {
        const std::uint8_t* row = readRow();
        const std::size_t slot = static_cast<std::size_t>(sourceY % down.Taps);
        if (!borrow) {
            std::memcpy(ring.data() + slot * rowBytes, row, rowBytes);
            row = ring.data() + slot * rowBytes;
        }
        lastRows[slot] = row;
    };
    auto ringRow = [&](int sourceY) { return lastRows[static_cast<std::size_t>(sourceY % down.Taps)]; };
    std::vector<const std::uint8_t*> taps(static_cast<std::size_t>(down.Taps));
    // A quarter turn makes each stored column a stretch of an upright row, forwards or backwards.
    const bool direct = map.StepY == 1 || map.StepY == -1;
    int rowsRead = from < plan.Height ? FirstSourceRow(from) : plan.SourceHeight;
    Bitmap band, turn, scaled;
    for (int top = from; top < to; top += BandRows) {
        const int rows = std::min(BandRows, to - top);
        band = Bitmap::Reuse(std::move(band), sourceWidth, rows);

        // Pass 1, as the source rows come: the stored height, from a ring of the last rows read.
        for (int y = top; y < top + rows; ++y) {
            const int first = down.First[static_cast<std::size_t>(y)];
            for (; rowsRead < first + down.Taps; ++rowsRead)
                read(rowsRead);
            for (int k = 0; k < down.Taps; ++k)
                taps[static_cast<std::size_t>(k)] = ringRow(first + k);
            BlendRows(&down.Weights[static_cast<std::size_t>(y) * down.Taps], down.Used[static_cast<std::size_t>(y)],
                      taps.data(), rowBytes,
                      band.Row(y - top));
        }

        // Pass 2: the band's rows turned into columns, where pass 3 vectorises as pass 1 does. For a quarter
        // turn, a stored column is a stretch of an upright row: the turn puts the band's pixels in that
        // stretch's order, so pass 3 writes the upright picture directly.
        if (direct) {
            turn = DrawUpright(band, map.StepY > 0 ? ImageOrientation::LeftMirrored : ImageOrientation::Right,
                               std::move(turn));
            const std::ptrdiff_t firstY = map.StepY > 0 ? top : top + rows - 1;
            std::uint8_t* const upright = Upright().Pixels.data();
            auto uprightRow = [&](int x) {
                return upright + (map.Base + map.StepX * x + map.StepY * firstY) * Bitmap::Channels;
            };
            if (width != sourceWidth) {
                ResampleColumns(turn, across, uprightRow);
            } else {
                for (int x = 0; x < turn.Height; ++x)
                    std::memcpy(uprightRow(x), turn.Row(x), static_cast<std::size_t>(rows) * Bitmap::Channels);
            }
            continue;
        }
        turn = DrawUpright(band, ImageOrientation::LeftMirrored, std::move(turn));

        // Pass 3: the stored width.
        const Bitmap* columns = &turn;
        if (width != sourceWidth) {
            scaled = ResampleColumns(turn, across, std::move(scaled));
            columns = &scaled;
        }

        // Pass 4: into the upright picture. Row x of the columns holds the stored pixels (x, top) onwards.
        std::uint8_t* const upright = Upright().Pixels.data();
        for (int x = 0; x < columns->Height; ++x) {
            const std::uint8_t* in = columns->Row(x);
            std::ptrdiff_t target = map.Base + map.StepX * x + map.StepY * top;
            for (int j = 0; j < rows; ++j, in += Bitmap::Channels, target += map.StepY)
                std::memcpy(upright + target * Bitmap::Channels, in, Bitmap::Channels);
        }
    }
    // The last part reads the rows no output row reads all the same, so a damaged end fails here as it would
    // in a whole decode.
    if (to == plan.Height)
        for (; rowsRead < plan.SourceHeight; ++rowsRead)
            read(rowsRead);
}

Bitmap ScaleUpright(int sourceWidth, int sourceHeight, const RowSource& readRow, int width, int height,
                    ImageOrientation orientation)
{
    UprightScaling scaling(sourceWidth, sourceHeight, width, height, orientation);
    scaling.ScaleRows(0, height, readRow);
    return scaling.Take();
}

} // namespace Platform::Media
