#pragma once

#include "platform/media/ImageSource.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>

namespace Platform::Media {

// The camera of the desktop runner: every photo is the next JPEG of a folder, in name order and round again,
// taken at once. The viewfinder shows the photo that the next capture takes, then, as a camera swept over the
// scene, each of the others in turn for ViewfinderPeriod, and round again; a capture starts it over at the
// photo after. So whatever was taken before, a scanner looking long enough sees every photo. A folder without
// JPEG files is a device without a camera. Defaults to the sample photos shipped with the app.
class SamplePhotoSource final : public ImageSource {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds ViewfinderPeriod{2000};

    static std::filesystem::path DefaultFolder();

    // clock: what the viewfinder's time is read from (a test's own clock).
    explicit SamplePhotoSource(std::filesystem::path folder = DefaultFolder(), Clock clock = {});

    bool HasCamera() const override;
    Task<std::vector<std::uint8_t>> CaptureAsync() override;
    std::optional<std::vector<std::uint8_t>> ViewfinderFrame() override;

private:
    std::vector<std::filesystem::path> photos_;
    Clock clock_;
    mutable std::mutex mutex_;
    std::size_t next_ = 0;                          // guarded by mutex_
    std::chrono::steady_clock::time_point sweepStart_; // guarded by mutex_: when the viewfinder showed next_
};

} // namespace Platform::Media
