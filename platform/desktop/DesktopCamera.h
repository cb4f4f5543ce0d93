#pragma once

#include "platform/media/ImageSource.h"
#include "platform/media/SamplePhotoSource.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QWidget;

namespace Platform::Desktop {

// The camera of the desktop window. Taking a photo asks the user: the next sample photo, or any JPEG file
// they choose; closing the question is closing the camera. The viewfinder (what the scanner page sees) shows
// the sample photos one after the other, a few seconds each (see SamplePhotoSource), or an image file the user
// points it at.
class DesktopCamera final : public Media::ImageSource {
public:
    // window: what the camera's questions stand over; called on the UI thread.
    explicit DesktopCamera(std::function<QWidget*()> window,
                           std::filesystem::path samples = Media::SamplePhotoSource::DefaultFolder());

    bool HasCamera() const override { return true; }
    // From any thread: the question is asked on the UI thread.
    Task<std::vector<std::uint8_t>> CaptureAsync() override;
    std::optional<std::vector<std::uint8_t>> ViewfinderFrame() override;

    // What the viewfinder shows from now on: that picture file (a JPEG, or any picture Qt reads), or nothing
    // for the sample photos. Any thread.
    void PointAt(std::optional<std::filesystem::path> file);
    std::optional<std::filesystem::path> PointedAt() const;

    // Reads a picture file the user chose as a camera's JPEG; CameraError when it is no JPEG.
    static std::vector<std::uint8_t> ReadJpeg(const std::filesystem::path& file);

private:
    void Ask(TaskCompletionSource<std::vector<std::uint8_t>> capture);

    std::function<QWidget*()> window_;
    std::shared_ptr<Media::SamplePhotoSource> samples_;
    mutable std::mutex mutex_;
    std::optional<std::filesystem::path> pointedAt_; // guarded by mutex_
};

} // namespace Platform::Desktop
