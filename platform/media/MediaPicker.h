#pragma once

#include "platform/media/Camera.h"
#include "platform/media/MediaFile.h"
#include "platform/tasks/Task.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace Platform::Media {

struct MediaPickerOptions {
    bool SaveMediaOnCapture = false;               // also keep the photo in the component's saved-photos folder
    CameraDevice DefaultCamera = CameraDevice::Rear;
    std::optional<int> MaxPixelDimension;          // the longer side at most this many pixels
    std::optional<int> PercentQuality;             // JPEG quality; unset: full quality
};

// The media picker's interface, by which the app looks it up in the dependency service.
class IMediaPicker {
public:
    virtual ~IMediaPicker() = default;

    // Cancelled when the user closes the camera without a photo, faulted (CameraError) when the camera cannot
    // be used, otherwise a media file whose streams read the JPEG. The photo keeps the orientation the camera
    // recorded; the maximum size and quality are applied when it is written.
    virtual Task<std::shared_ptr<MediaFile>> TakePhotoAsync(MediaPickerOptions options) = 0;
};

// The camera media picker: photos from the shared camera (Camera::Source()).
class MediaPicker final : public IMediaPicker {
public:
    Task<std::shared_ptr<MediaFile>> TakePhotoAsync(MediaPickerOptions options) override;

    // Where SaveMediaOnCapture keeps photos.
    static std::filesystem::path SavedPhotosFolder();
};

} // namespace Platform::Media
