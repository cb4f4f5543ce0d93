#pragma once

#include "platform/media/Bitmap.h"
#include "platform/media/ImageOrientation.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <latch>
#include <memory>
#include <thread>

namespace Platform::Media {

// The stored bitmap turned and mirrored so that it stands upright; sides are swapped for the turned
// orientations. Every pixel is moved, none is interpolated.
Bitmap DrawUpright(const Bitmap& stored, ImageOrientation orientation);

// The bitmap resampled to width x height with a Lanczos-3 filter widened by the shrink factor, so a
// reduction averages every source pixel it covers instead of skipping some.
Bitmap Resample(Bitmap source, int width, int height);

// Resampled to width x height (sides as stored) and drawn upright, in one go.
Bitmap ScaleUpright(Bitmap stored, int width, int height, ImageOrientation orientation);

// The next source row, top to bottom, in packed RGB of the source's width. The row stays readable until
// RowSourceKeeps more rows have been asked for: enough for the 13 taps of a shrink by less than 2, which is
// what is left after a decode scaled in the DCT (a wider filter copies the rows it needs). A source's ring of
// rows is fresh memory, and on the virtual machines measured the first touch of each fresh page costs about
// 6 us even when it was mapped up front.
using RowSource = std::function<const std::uint8_t*()>;
constexpr int RowSourceKeeps = 16;

// As above for a source that comes a row at a time, so that it never has to be held whole: the height is
// resampled as the rows come, then bands of rows are turned into columns and resampled across, so that both
// passes run down columns, where they vectorise. Besides the upright picture it holds only a few rows.
Bitmap ScaleUpright(int sourceWidth, int sourceHeight, const RowSource& readRow, int width, int height,
                    ImageOrientation orientation);

// The same, with the output rows (as stored) in parts that may run at once on threads of their own, each from a
// row source of its own: the parts write apart in the one upright picture.
class UprightScaling {
public:
    // With makeAside, a picture of huge pages is made on a thread of its own while the parts start (see
    // below); otherwise here.
    UprightScaling(int sourceWidth, int sourceHeight, int width, int height, ImageOrientation orientation,
                   bool makeAside = false);
    ~UprightScaling();
    UprightScaling(const UprightScaling&) = delete;
    UprightScaling& operator=(const UprightScaling&) = delete;

    // The first source row that output rows from row on weigh.
    int FirstSourceRow(int row) const;

    // Output rows [from, to), from readRow, which gives the source rows from FirstSourceRow(from) on; the part
    // that ends at the last output row reads the source to its end.
    void ScaleRows(int from, int to, const RowSource& readRow);

    // The upright picture, once every part is done.
    Bitmap Take();

private:
    Bitmap& Upright();

    struct Plan;
    std::unique_ptr<Plan> plan_;
    // Made aside, mapping the picture's pages (1-3 ms, and now and then 20-30 ms while the kernel compacts
    // memory to find huge pages) runs while the parts decode rows they do not yet write; each part waits for
    // it before its first write. A single part gains little by it, and its CPU time would then depend on
    // where a second thread lands.
    Bitmap upright_;
    std::exception_ptr uprightError_;
    std::latch uprightMade_{1};
    std::jthread uprightMaker_; // last: joined before the members above go
};

} // namespace Platform::Media
