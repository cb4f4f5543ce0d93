// The photo rewrite path on arbitrary bytes: the scaler's input check, then decoding, turning and encoding.
// Every input is either refused with ImageError or rewritten, within the scaler's memory bound.

#include "app/ImageScaler.h"
#include "platform/media/ImageError.h"
#include "platform/media/JpegRewrite.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> jpeg(data, size);
    try {
        ImageScaler::CheckPhoto(jpeg);
        (void)Platform::Media::RewriteJpeg(jpeg, {.MaxSide = ImageScaler::MaxSide, .Quality = ImageScaler::Quality});
    } catch (const Platform::Media::ImageError&) {
    }
    return 0;
}
