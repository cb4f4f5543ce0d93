#include "platform/media/MediaPicker.h"

#include "platform/media/CameraError.h"

#include <string>

namespace Platform::Media {

std::filesystem::path MediaPicker::SavedPhotosFolder()
{
    return Camera::Folder() / "Saved";
}

Task<std::shared_ptr<MediaFile>> MediaPicker::TakePhotoAsync(MediaPickerOptions options)
{
    Camera::CheckCanTakePhoto();
    const std::shared_ptr<ImageSource> source = Camera::Source();

    // A cancelled capture cancels this task too: the awaiting throws TaskCanceledException.
    const Task<std::vector<std::uint8_t>> capture = source->CaptureAsync();
    const std::vector<std::uint8_t> captured = co_await capture;

    const JpegRewriteOptions develop{.MaxSide = options.MaxPixelDimension.value_or(0),
                                     .Quality = options.PercentQuality.value_or(Camera::FullQuality),
                                     .Upright = false,
                                     .KeepMetadata = true};
    auto developPhoto = [&captured, develop, save = options.SaveMediaOnCapture] {
        std::vector<std::uint8_t> photo = Camera::Develop(captured, develop);
        if (save)
            Camera::Keep(SavedPhotosFolder(), {}, photo);
        return photo;
    };
    const Task<std::vector<std::uint8_t>> developed = Task<>::Run(std::move(developPhoto));
    std::vector<std::uint8_t> photo = co_await developed;
    co_return std::make_shared<MediaFile>(std::move(photo), std::string());
}

} // namespace Platform::Media
