#include "sandbox/JpegCheck.h"

#include <turbojpeg.h>

#include <memory>

namespace Sandbox {

bool IsJpeg(std::string_view bytes) {
    auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // Start-of-image first, end-of-image last: a cut-off upload fails here even when its header parses.
    if (bytes.size() < 4 || byteAt(0) != 0xFF || byteAt(1) != 0xD8 || byteAt(bytes.size() - 2) != 0xFF ||
        byteAt(bytes.size() - 1) != 0xD9)
        return false;
    const std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
    if (!decoder)
        return false;
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    const int result = tjDecompressHeader3(decoder.get(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                                           &colorspace);
    return result == 0 && width > 0 && height > 0;
}

} // namespace Sandbox
