/*
 * Turns plain lengths, weights and options into track sizes, stack positions and rectangles; the
 * functions keep no state between calls and work only from their arguments. For one grid axis, the
 * sizes from SizeGridTracks are the input of GridTrackOffsets and GridSpanLength, which give a
 * cell's start and length, and all three need the same spacing to agree. AlignInSlot then fits a
 * desired size into such a slot. ArrangeStack and ResolveAbsoluteBounds each do their whole job in
 * one call. An infinite available length means there is no room to share out: star tracks then
 * follow their claims, and expanding stack items keep their own length.
 */
#include "platform/forms/layout/LayoutMath.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Platform::Forms {
namespace {

struct TrackRange {
    int First;
    int End; // one past the last
};

// Fits a claim to the tracks that exist, so the range holds at least one track. With 3 tracks,
// start 1 and span 5 give tracks 1 and 2, and start 5 gives the last track alone. The count must
// be at least 1, since otherwise the second clamp's lower bound would exceed its upper one;
// callers return early on zero tracks.
TrackRange Clamp(const GridTrackClaim& claim, int count) {
    int first = std::clamp(claim.Start, 0, std::max(count - 1, 0));
    int end = std::clamp(claim.Start + std::max(claim.Span, 1), first + 1, count);
    return {first, end};
}

double Spacings(double spacing, int tracks) { return spacing * std::max(tracks - 1, 0); }

// Where a length of `length` goes along an axis of `room` that starts at `start`.
std::pair<double, double> Align(LayoutAlignment alignment, double start, double room, double length) {
    if (alignment == LayoutAlignment::Fill)
        return {start, room};
    // A length larger than the room is cut to it, so centring and end alignment cannot begin
    // before the start. Centring 40 in a room of 100 that starts at 10 gives position 40.
    length = std::min(length, room);
    switch (alignment) {
    case LayoutAlignment::Start:
        return {start, length};
    case LayoutAlignment::Center:
        return {start + (room - length) / 2, length};
    case LayoutAlignment::End:
        return {start + room - length, length};
    case LayoutAlignment::Fill:
        break;
    }
    return {start, room};
}

} // namespace

// The passes must run in this order, because each one subtracts what the earlier ones have
// settled. Star tracks stay at 0 until the end.
std::vector<double> SizeGridTracks(std::span<const GridLength> definitions, double available, double spacing,
                                   std::span<const GridTrackClaim> claims) {
    const int count = static_cast<int>(definitions.size());
    std::vector<double> sizes(definitions.size(), 0.0);
    if (count == 0)
        return sizes;

    auto spans = [&](TrackRange range, auto predicate) {
        for (int i = range.First; i < range.End; ++i)
            if (predicate(definitions[i]))
                return true;
        return false;
    };
    auto isStar = [](const GridLength& length) { return length.IsStar(); };
    auto isAuto = [](const GridLength& length) { return length.IsAuto(); };
    auto sumOf = [&](TrackRange range, auto predicate) {
        double sum = 0;
        for (int i = range.First; i < range.End; ++i)
            if (predicate(definitions[i]))
                sum += sizes[i];
        return sum;
    };
    auto any = [](const GridLength&) { return true; };

    // Pass 1: absolute tracks.
    for (int i = 0; i < count; ++i)
        if (definitions[i].IsAbsolute())
            sizes[i] = definitions[i].Value();

    // Pass 2: auto tracks from the claims of children that span one track only.
    for (const auto& claim : claims) {
        auto range = Clamp(claim, count);
        if (range.End - range.First == 1 && definitions[range.First].IsAuto())
            sizes[range.First] = std::max(sizes[range.First], claim.Length);
    }

    // Pass 3: wider claims without a star track spread what they still need over their auto tracks.
    for (const auto& claim : claims) {
        auto range = Clamp(claim, count);
        int tracks = range.End - range.First;
        // Single-track claims were met in pass 2, and a star track in the range is left to take up
        // the need in pass 4.
        if (tracks == 1 || spans(range, isStar) || !spans(range, isAuto))
            continue;
        // A claim of 100 over auto tracks of 20 and 30 with spacing 10 misses 40, so each grows by
        // 20. Sizes already include growth from earlier claims, so overlapping claims do not add
        // up twice.
        double missing = claim.Length - sumOf(range, any) - Spacings(spacing, tracks);
        if (missing <= 0)
            continue;
        int autoTracks = 0;
        for (int i = range.First; i < range.End; ++i)
            autoTracks += definitions[i].IsAuto() ? 1 : 0;
        for (int i = range.First; i < range.End; ++i)
            if (definitions[i].IsAuto())
                sizes[i] += missing / autoTracks;
    }

    // Pass 4: star tracks share the rest in proportion to their shares.
    double shares = 0;
    double fixed = 0;
    for (int i = 0; i < count; ++i) {
        if (definitions[i].IsStar())
            shares += definitions[i].Value();
        else
            fixed += sizes[i];
    }
    // Also keeps the divisions by the total below from dividing by zero when the star weights are
    // all 0.
    if (shares <= 0)
        return sizes;

    double unit = 0;
    if (std::isfinite(available)) {
        // With 300 available, 100 fixed and two gaps of 10, stars weighted 1 and 2 share 180 and
        // get 60 and 120. Claims play no part here, so a star track can end up smaller than its
        // content.
        unit = std::max(0.0, available - fixed - Spacings(spacing, count)) / shares;
    } else {
        // Unconstrained: the unit is the largest that any claim on star tracks needs.
        for (const auto& claim : claims) {
            auto range = Clamp(claim, count);
            if (!spans(range, isStar))
                continue;
            double starShares = 0;
            for (int i = range.First; i < range.End; ++i)
                starShares += definitions[i].IsStar() ? definitions[i].Value() : 0;
            // A claim of 100 over a 2-weighted star and a fixed track of 30, with spacing 10,
            // leaves 60 and so needs a unit of 30.
            double needed = claim.Length - sumOf(range, [](const GridLength& l) { return !l.IsStar(); }) -
                            Spacings(spacing, range.End - range.First);
            if (starShares > 0)
                unit = std::max(unit, needed / starShares);
        }
    }
    for (int i = 0; i < count; ++i)
        if (definitions[i].IsStar())
            sizes[i] = unit * definitions[i].Value();
    return sizes;
}

std::vector<double> GridTrackOffsets(std::span<const double> sizes, double spacing, double start) {
    std::vector<double> offsets;
    offsets.reserve(sizes.size());
    double position = start;
    for (double size : sizes) {
        offsets.push_back(position);
        position += size + spacing;
    }
    return offsets;
}

double GridSpanLength(std::span<const double> sizes, double spacing, int start, int span) {
    const int count = static_cast<int>(sizes.size());
    if (count == 0)
        return 0;
    // Uses the same clamping as the sizing passes, so an out-of-range child is measured over the
    // tracks its claim was counted on. Clamp ignores the length, hence the 0.
    auto range = Clamp({start, span, 0}, count);
    double length = 0;
    for (int i = range.First; i < range.End; ++i)
        length += sizes[i];
    return length + Spacings(spacing, range.End - range.First);
}

std::vector<StackSegment> ArrangeStack(std::span<const StackItem> items, double spacing, double available) {
    std::vector<StackSegment> segments;
    segments.reserve(items.size());
    double needed = 0;
    int expanding = 0;
    for (const auto& item : items) {
        needed += item.Length;
        expanding += item.Expands ? 1 : 0;
    }
    needed += Spacings(spacing, static_cast<int>(items.size()));
    // Lengths of 40 and 60 with spacing 10 need 110; with 200 available, the second, if it alone
    // expands, gets the spare 90. Nothing shrinks when room is short, so later segments can run
    // past the available length.
    double extra = std::isfinite(available) && expanding > 0 ? std::max(0.0, available - needed) / expanding : 0;

    double position = 0;
    for (const auto& item : items) {
        double length = item.Length + (item.Expands ? extra : 0);
        segments.push_back({position, length});
        position += length + spacing;
    }
    return segments;
}

Rectangle ResolveAbsoluteBounds(const Rectangle& bounds, AbsoluteLayoutFlags flags, Size layoutSize, Size desired) {
    constexpr double AutoSize = -1;
    auto length = [](bool proportional, double bound, double room, double wanted) {
        // The flag is tested first, so -1 selects the desired size only in a direction that is not
        // proportional.
        if (proportional)
            return room * bound;
        return bound == AutoSize ? wanted : bound;
    };
    double width = length(HasFlag(flags, AbsoluteLayoutFlags::WidthProportional), bounds.Width, layoutSize.Width,
                          desired.Width);
    double height = length(HasFlag(flags, AbsoluteLayoutFlags::HeightProportional), bounds.Height, layoutSize.Height,
                           desired.Height);
    // A proportional position is a fraction of the space left over, so the size must be resolved
    // first: 0 touches the near edge, 1 the far edge, and 0.5 puts a width of 50 at 75 in a layout
    // of 200.
    double x = HasFlag(flags, AbsoluteLayoutFlags::XProportional) ? (layoutSize.Width - width) * bounds.X : bounds.X;
    double y = HasFlag(flags, AbsoluteLayoutFlags::YProportional) ? (layoutSize.Height - height) * bounds.Y : bounds.Y;
    return {x, y, width, height};
}

Rectangle AlignInSlot(const Rectangle& slot, Size desired, LayoutOptions horizontal, LayoutOptions vertical,
                      const Thickness& margin) {
    // Margins come off the slot before aligning, so the desired size must not include them;
    // margins larger than the slot leave zero room.
    double roomWidth = std::max(0.0, slot.Width - margin.HorizontalThickness());
    double roomHeight = std::max(0.0, slot.Height - margin.VerticalThickness());
    auto [x, width] = Align(horizontal.Alignment(), slot.X + margin.Left, roomWidth, desired.Width);
    auto [y, height] = Align(vertical.Alignment(), slot.Y + margin.Top, roomHeight, desired.Height);
    return {x, y, width, height};
}

} // namespace Platform::Forms
