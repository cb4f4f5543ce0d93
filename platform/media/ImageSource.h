#pragma once

#include "platform/tasks/Task.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Platform::Media {

// What the simulated camera sees and takes: the camera stand-in asks it for photos, the scanner page for
// viewfinder frames. Pictures are JPEG files as a camera stores them (pixels as the sensor saw them, the
// orientation recorded in EXIF). Implementations are safe to call from any thread.
class ImageSource {
public:
    virtual ~ImageSource() = default;

    virtual bool HasCamera() const = 0;

    // The user takes a photo: completes with its JPEG; cancelled when the user closes the camera without one;
    // faulted with CameraError when the camera cannot be used (a refused permission).
    virtual Task<std::vector<std::uint8_t>> CaptureAsync() = 0;

    // What the viewfinder shows at this moment; nothing when it shows nothing.
    virtual std::optional<std::vector<std::uint8_t>> ViewfinderFrame() = 0;
};

} // namespace Platform::Media
