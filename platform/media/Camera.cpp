#include "platform/media/Camera.h"

#include "platform/media/ExifMetadata.h"
#include "platform/media/JpegCodec.h"
#include "platform/media/SamplePhotoSource.h"
#include "platform/storage/DataDirectory.h"

#include <mutex>

namespace Platform::Media {

namespace {

constexpr int FullQuality = 100;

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

} // namespace

std::shared_ptr<ImageSource> Camera::Source()
{
    std::lock_guard lock(SourceMutex());
    auto& source = InstalledSource();
    if (!source)
        source = std::make_shared<SamplePhotoSource>();
    return source;
}

void Camera::SetSource(std::shared_ptr<ImageSource> source)
{
    std::lock_guard lock(SourceMutex());
    InstalledSource() = std::move(source);
}

std::filesystem::path Camera::Folder()
{
    return Storage::DataDirectory::Path() / "camera";
}

std::vector<std::uint8_t> Camera::Develop(std::span<const std::uint8_t> jpeg, const JpegRewriteOptions& options)
{
    const JpegInfo info = ReadJpegInfo(jpeg);
    const PixelSize bounded = BoundedSize(info.Width, info.Height, options.MaxSide);
    const bool resize = bounded.Width != info.Width || bounded.Height != info.Height;
    const bool turn = options.Upright && ReadOrientation(jpeg) != ImageOrientation::Up;
    if (!resize && !turn && options.Quality >= FullQuality && options.KeepMetadata)
        return {jpeg.begin(), jpeg.end()};
    const ByteBuffer developed = RewriteJpeg(jpeg, options).Jpeg;
    return {developed.begin(), developed.end()};
}

} // namespace Platform::Media
