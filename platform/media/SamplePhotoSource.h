#pragma once

#include "platform/media/ImageSource.h"

#include <filesystem>
#include <mutex>

namespace Platform::Media {

// The camera of the desktop runner: every photo is the next JPEG of a folder, in name order and round again,
// taken at once; the viewfinder shows the photo that the next capture takes. A folder without JPEG files is
// a device without a camera. Defaults to the sample photos shipped with the app.
class SamplePhotoSource final : public ImageSource {
public:
    static std::filesystem::path DefaultFolder();

    explicit SamplePhotoSource(std::filesystem::path folder = DefaultFolder());

    bool HasCamera() const override;
    Task<std::vector<std::uint8_t>> CaptureAsync() override;
    std::optional<std::vector<std::uint8_t>> ViewfinderFrame() override;

private:
    std::vector<std::filesystem::path> photos_;
    mutable std::mutex mutex_;
    std::size_t next_ = 0; // guarded by mutex_
};

} // namespace Platform::Media
