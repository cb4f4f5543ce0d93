/*
 * Looks for one code in a frame by running the library's reader over it in a fixed order of
 * attempts, ending at the first valid result. The constructor folds the options into a format mask
 * and a flag; Decode only reads these and keeps its hints local, so parallel calls do not disturb
 * each other.
 */
#include "platform/scanner/FrameDecoder.h"

#include "platform/media/ImageDrawing.h"

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

namespace Platform::Scanner {

namespace {

// Formats cross to the library and back by plain casts, so the build must stop if these values
// drift apart.
static_assert(static_cast<int>(BarcodeFormat::Code128) == static_cast<int>(ZXing::BarcodeFormat::Code128));
static_assert(static_cast<int>(BarcodeFormat::QRCode) == static_cast<int>(ZXing::BarcodeFormat::QRCode));
static_assert(static_cast<int>(BarcodeFormat::UPCE) == static_cast<int>(ZXing::BarcodeFormat::UPCE));

// The default first, then the ones that see codes the default misses on photos.
constexpr ZXing::Binarizer HarderBinarizers[] = {
    ZXing::Binarizer::LocalAverage,
    ZXing::Binarizer::GlobalHistogram,
    ZXing::Binarizer::FixedThreshold,
};

} // namespace

FrameDecoder::FrameDecoder(const ScanningOptions& options) : tryHarder_(options.TryHarder.value_or(false))
{
    // A format listed twice sets the same bit again; an empty list leaves the mask at 0.
    for (BarcodeFormat format : options.PossibleFormats)
        formats_ |= static_cast<int>(format);
}

std::optional<ScanResult> FrameDecoder::Decode(const Media::Bitmap& frame) const
{
    if (frame.Width <= 0 || frame.Height <= 0)
        return std::nullopt;

    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormats(static_cast<ZXing::BarcodeFormat>(formats_)));
    hints.setTryHarder(tryHarder_);
    hints.setTryDownscale(tryHarder_);
    // The library's own turning misses codes on photo-like frames that it reads in a turned copy, so the
    // quarter turn is done here.
    hints.setTryRotate(false);

    // The view only points into the image's pixels, so the image must outlive the call.
    auto read = [&](const Media::Bitmap& image) -> std::optional<ScanResult> {
        const ZXing::ImageView view(image.Pixels.data(), image.Width, image.Height, ZXing::ImageFormat::RGB);
        const int attempts = tryHarder_ ? static_cast<int>(std::size(HarderBinarizers)) : 1;
        for (int i = 0; i < attempts; ++i) {
            hints.setBinarizer(HarderBinarizers[i]);
            const ZXing::Result result = ZXing::ReadBarcode(view, hints);
            if (result.isValid())
                return ScanResult{result.text(), static_cast<BarcodeFormat>(static_cast<int>(result.format()))};
        }
        return std::nullopt;
    };

    if (auto result = read(frame))
        return result;
    if (!tryHarder_)
        return std::nullopt;
    // The turned copy lives until read returns. A frame without a code costs six reads here, three
    // for each position.
    return read(Media::DrawUpright(frame, Media::ImageOrientation::Right));
}

} // namespace Platform::Scanner
