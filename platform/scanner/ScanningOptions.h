#pragma once

#include "platform/scanner/BarcodeFormat.h"

#include <optional>
#include <vector>

namespace Platform::Scanner {

// How the scanner page analyses its frames. Fresh options carry the component's defaults.
struct ScanningOptions {
    std::vector<BarcodeFormat> PossibleFormats; // empty: every format the decoder knows
    std::optional<bool> TryHarder;              // unset: false
    int DelayBetweenAnalyzingFrames = 150;      // milliseconds from one analysed frame to the next
    int InitialDelayBeforeAnalyzingFrames = 300;
    int DelayBetweenContinuousScans = 1000;     // after a frame that gave a result
};

} // namespace Platform::Scanner
