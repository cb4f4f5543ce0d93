#pragma once

// Timing that holds on a shared machine. Measuring one side in a block and then the other lets a burst of
// load (another build, a page-cache flush) land on one side only, and best-of-N per side then compares one
// side's luckiest moment with the other's. Here every side runs once per round, the order turned each round
// (A B, B A for two sides), so neighbouring samples of all sides share the machine's state; each ratio is
// taken within its round, and a verdict comes from the median of those ratios, printed with its spread.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Bench {

struct Spread {
    double Median = 0;
    double Min = 0;
    double Max = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

// samples[side][round]: measure(side) runs one sample of that side and returns its figure.
template <class Measure>
std::vector<std::vector<double>> Interleave(int sides, int rounds, Measure measure) {
    std::vector<std::vector<double>> samples(static_cast<std::size_t>(sides));
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < sides; ++i) {
            const int side = (round + i) % sides;
            samples[static_cast<std::size_t>(side)].push_back(measure(side));
        }
    }
    return samples;
}

// The ratio a[i] / b[i] of every round.
inline Spread RatioSpread(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        ratios.push_back(a[i] / b[i]);
    return SpreadOf(std::move(ratios));
}

// The round count from the first argument, when given.
inline int RoundsArgument(int argc, char** argv, int defaultRounds) {
    if (argc < 2)
        return defaultRounds;
    const int rounds = std::atoi(argv[1]);
    if (rounds < 1) {
        std::fprintf(stderr, "usage: %s [rounds]  (a positive number; default %d)\n", argv[0], defaultRounds);
        std::exit(2);
    }
    return rounds;
}

inline std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// "0.512 (0.488-0.571)": the median and the min-max of a spread.
inline std::string Describe(const Spread& spread, int decimals) {
    return Fixed(spread.Median, decimals) + " (" + Fixed(spread.Min, decimals) + "-" + Fixed(spread.Max, decimals)
           + ")";
}

struct Target {
    enum class Bound { AtMost, AtLeast };
    Bound Kind;
    double Limit;

    bool MetBy(double value) const { return Kind == Bound::AtMost ? value <= Limit : value >= Limit; }
    std::string Text() const { return (Kind == Bound::AtMost ? "<= " : ">= ") + Fixed(Limit, 2); }
};

// One verdict line: the label, the median ratio with its spread, the target, and "TARGET MISSED" when the
// median misses it. Returns whether it was met.
inline bool PrintRatio(const std::string& label, const Spread& ratio, const Target& target, int decimals = 3) {
    const bool met = target.MetBy(ratio.Median);
    std::printf("  %s %s, target %s%s\n", label.c_str(), Describe(ratio, decimals).c_str(), target.Text().c_str(),
                met ? "" : "  TARGET MISSED");
    return met;
}

} // namespace Bench
