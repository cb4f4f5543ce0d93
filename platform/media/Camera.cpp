/*
 * Holds the process's one image source and camera setup in statics behind a single mutex, and
 * turns captured JPEG bytes into a file on disk. Develop copies or rewrites the bytes and Keep
 * writes bytes under a given or generated name. Both turn an ImageError into a CameraError, so a
 * caller handles one type for either failure.
 */
#include "platform/media/Camera.h"

#include "platform/media/CameraError.h"
#include "platform/media/ExifMetadata.h"
#include "platform/media/FileRewrite.h"
#include "platform/media/ImageError.h"
#include "platform/media/JpegCodec.h"
#include "platform/media/SamplePhotoSource.h"
#include "platform/storage/DataDirectory.h"

#include <chrono>
#include <mutex>
#include <string>

namespace Platform::Media {

namespace {

// Guards both statics below. It is not recursive, so code holding it must not call Source, Setup
// or their setters.
std::mutex& SourceMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<ImageSource>& InstalledSource()
{
    static std::shared_ptr<ImageSource> source;
    return source;
}

CameraSetup& InstalledSetup()
{
    static CameraSetup setup;
    return setup;
}

} // namespace

std::shared_ptr<ImageSource> Camera::Source()
{
    std::lock_guard lock(SourceMutex());
    auto& source = InstalledSource();
    // Runs on first use and again after SetSource(nullptr). The caller shares ownership, so a
    // source replaced meanwhile lives until the caller drops it.
    if (!source)
        source = std::make_shared<SamplePhotoSource>();
    return source;
}

void Camera::SetSource(std::shared_ptr<ImageSource> source)
{
    std::lock_guard lock(SourceMutex());
    InstalledSource() = std::move(source);
}

CameraSetup Camera::Setup()
{
    std::lock_guard lock(SourceMutex());
    return InstalledSetup();
}

void Camera::SetSetup(CameraSetup setup)
{
    std::lock_guard lock(SourceMutex());
    InstalledSetup() = setup;
}

bool Camera::IsAvailable()
{
    // Each call releases the lock before returning, so HasCamera runs without it.
    return Setup().CameraAvailable && Source()->HasCamera();
}

void Camera::CheckCanTakePhoto()
{
    if (!IsAvailable())
        throw CameraError("no camera available");
    if (!Setup().TakePhotoSupported)
        throw CameraError("this camera cannot take photos");
}

std::filesystem::path Camera::Folder()
{
    return Storage::DataDirectory::Path() / "camera";
}

std::vector<std::uint8_t> Camera::Develop(std::span<const std::uint8_t> jpeg, const JpegRewriteOptions& options)
{
    try {
        const JpegInfo info = ReadJpegInfo(jpeg);
        const PixelSize bounded = BoundedSize(info.Width, info.Height, options.MaxSide);
        const bool resize = bounded.Width != info.Width || bounded.Height != info.Height;
        // With Upright off the orientation is not read at all, so a malformed tag cannot fail the
        // capture here.
        const bool turn = options.Upright && ReadOrientation(jpeg) != ImageOrientation::Up;
        // Dropping metadata also needs a rewrite, even when size, quality and orientation would
        // let the bytes stand.
        if (!resize && !turn && options.Quality >= FullQuality && options.KeepMetadata)
            return {jpeg.begin(), jpeg.end()};
        const ByteBuffer developed = RewriteJpeg(jpeg, options).Jpeg;
        return {developed.begin(), developed.end()};
    } catch (const ImageError& error) {
        throw CameraError(std::string("the capture gave no usable photo: ") + error.what());
    }
}

std::filesystem::path Camera::Keep(const std::filesystem::path& folder, std::string name,
                                   std::span<const std::uint8_t> photo)
{
    if (name.empty())
        name = "IMG_" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) + ".jpg";
    try {
        return WriteNewFile(folder, name, photo);
    } catch (const ImageError& error) {
        throw CameraError(std::string("the photo could not be written: ") + error.what());
    }
}

} // namespace Platform::Media
