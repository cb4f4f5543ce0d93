#pragma once

#include "platform/media/Bitmap.h"
#include "platform/scanner/ScanResult.h"
#include "platform/scanner/ScanningOptions.h"

#include <optional>

namespace Platform::Scanner {

// Finds a code of the asked-for formats in one camera frame. Without try-harder it takes the decoder's quick
// path: the frame as it is, a few rows across its middle (where the user aims), one binarizer. With it,
// every row and smaller copies are searched, each of the library's other binarizers is tried in turn (photo-
// like frames need that: the default one alone misses most codes under uneven light and noise), and then a
// quarter-turned copy of the frame. Stateless apart from the options; callable from any thread.
class FrameDecoder {
public:
    explicit FrameDecoder(const ScanningOptions& options);

    std::optional<ScanResult> Decode(const Media::Bitmap& frame) const;

private:
    int formats_ = 0; // bits of BarcodeFormat; 0 for all
    bool tryHarder_ = false;
};

} // namespace Platform::Scanner
