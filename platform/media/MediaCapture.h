#pragma once

#include "platform/media/Camera.h"
#include "platform/media/MediaFile.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <optional>
#include <string>

namespace Platform::Media {

// Options of one capture, created with the component's defaults: full size, full quality, turned upright,
// metadata kept, the rear camera.
class MediaCaptureOptions {
public:
    std::string Directory;                 // sub-folder of the component's folder; empty: the folder itself
    std::string Name;                      // file name; empty: one made from the time
    std::optional<int> MaxWidthHeight;     // the longer side at most this many pixels
    bool RotateImage = true;               // turn the pixels upright
    bool SaveMetaData = true;              // keep the camera's EXIF data
    CameraDevice DefaultCamera = CameraDevice::Rear;

    int CompressionQuality() const { return compressionQuality_; }
    void SetCompressionQuality(int quality); // clamped to 0 to 100

private:
    int compressionQuality_ = Camera::FullQuality;
};

// The media component's shared instance: photos from the shared camera (Camera::Source()), kept as files
// under the component's folder.
class MediaCapture {
public:
    static MediaCapture& Current();

    Task<bool> Initialize();
    bool IsCameraAvailable() const;
    bool IsTakePhotoSupported() const;

    // The photo as a file at Camera::Folder()/Directory/Name (a taken name gets a number, nothing is
    // overwritten); nothing when the user cancels; CameraError when the camera cannot be used, and
    // std::invalid_argument for a directory or name that would leave the component's folder.
    Task<std::shared_ptr<MediaFile>> TakePhotoAsync(MediaCaptureOptions options);

private:
    MediaCapture() = default;
};

} // namespace Platform::Media
