#include "platform/media/MediaCapture.h"

#include "platform/media/CameraError.h"

#include <algorithm>
#include <stdexcept>

namespace Platform::Media {

namespace {

// The directory and name come from the app, which builds names from scanned codes and server records:
// neither may lead out of the component's folder.
std::filesystem::path CheckedRelativeFolder(const std::string& directory)
{
    const std::filesystem::path path(directory);
    if (path.is_absolute())
        throw std::invalid_argument("the photo directory must be relative: " + directory);
    for (const auto& part : path)
        if (part == "..")
            throw std::invalid_argument("the photo directory must stay inside the camera folder: " + directory);
    return path;
}

const std::string& CheckedName(const std::string& name)
{
    if (name == "." || name == ".." || name.find('/') != std::string::npos)
        throw std::invalid_argument("the photo name must be a plain file name: " + name);
    return name;
}

} // namespace

void MediaCaptureOptions::SetCompressionQuality(int quality)
{
    compressionQuality_ = std::clamp(quality, 0, Camera::FullQuality);
}

MediaCapture& MediaCapture::Current()
{
    static MediaCapture instance;
    return instance;
}

Task<bool> MediaCapture::Initialize()
{
    return Task<bool>::FromResult(true);
}

bool MediaCapture::IsCameraAvailable() const
{
    return Camera::IsAvailable();
}

bool MediaCapture::IsTakePhotoSupported() const
{
    return Camera::Setup().TakePhotoSupported;
}

Task<std::shared_ptr<MediaFile>> MediaCapture::TakePhotoAsync(MediaCaptureOptions options)
{
    const std::filesystem::path folder = Camera::Folder() / CheckedRelativeFolder(options.Directory);
    const std::string name = CheckedName(options.Name);
    Camera::CheckCanTakePhoto();
    const std::shared_ptr<ImageSource> source = Camera::Source();

    std::vector<std::uint8_t> captured;
    const Task<std::vector<std::uint8_t>> capture = source->CaptureAsync();
    try {
        captured = co_await capture;
    } catch (const TaskCanceledException&) {
        co_return nullptr; // the user closed the camera
    }

    const JpegRewriteOptions develop{.MaxSide = options.MaxWidthHeight.value_or(0),
                                     .Quality = options.CompressionQuality(),
                                     .Upright = options.RotateImage,
                                     .KeepMetadata = options.SaveMetaData};
    auto writePhoto = [&captured, develop, folder, name] {
        std::vector<std::uint8_t> photo = Camera::Develop(captured, develop);
        const std::filesystem::path path = Camera::Keep(folder, name, photo);
        return std::make_shared<MediaFile>(std::move(photo), path.string());
    };
    const Task<std::shared_ptr<MediaFile>> written = Task<>::Run(std::move(writePhoto));
    std::shared_ptr<MediaFile> file = co_await written;
    co_return file;
}

} // namespace Platform::Media
