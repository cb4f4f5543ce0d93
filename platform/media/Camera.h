#pragma once

#include "platform/media/ImageSource.h"
#include "platform/media/JpegRewrite.h"

#include <filesystem>
#include <memory>

namespace Platform::Media {

enum class CameraDevice {
    Rear = 0,
    Front = 1,
};

// How the device is fitted: without a camera, or with a camera that cannot take photos, the media components
// say so and taking a photo fails with CameraError. Both true unless a test or the runner says otherwise.
struct CameraSetup {
    bool CameraAvailable = true;
    bool TakePhotoSupported = true;

    bool operator==(const CameraSetup&) const = default;
};

// The device's one camera, shared by both media components and the scanner page. What it sees comes from
// an image source: the sample photos shipped with the app unless a test or the runner installs another.
class Camera {
public:
    static constexpr int FullQuality = 100;

    static CameraSetup Setup();
    static void SetSetup(CameraSetup setup);
    // A camera is fitted and its source has one.
    static bool IsAvailable();
    // Throws CameraError unless a photo can be taken now.
    static void CheckCanTakePhoto();

    static std::shared_ptr<ImageSource> Source();
    // nullptr goes back to the sample photos.
    static void SetSource(std::shared_ptr<ImageSource> source);

    // The media components' own folder in the app's data directory.
    static std::filesystem::path Folder();

    // The photo as the component writes it: bounded, re-encoded and turned as asked. A photo that needs none
    // of it (within the bound, full quality, already as it should stand) keeps the camera's own bytes.
    // CameraError when the capture gave no picture.
    static std::vector<std::uint8_t> Develop(std::span<const std::uint8_t> jpeg, const JpegRewriteOptions& options);

    // Writes the photo as a new file (see WriteNewFile); an empty name becomes one made from the time.
    // CameraError when it cannot be written.
    static std::filesystem::path Keep(const std::filesystem::path& folder, std::string name,
                                      std::span<const std::uint8_t> photo);
};

} // namespace Platform::Media
