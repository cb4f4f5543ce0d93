/*
 * Supplies upright frames either from a stored list or from an image source's viewfinder. Still
 * frames are decoded once, when the folder is loaded, while camera frames are decoded on each
 * request.
 */
#include "platform/scanner/FrameSource.h"

#include "platform/media/FileRewrite.h"
#include "platform/media/ImageError.h"
#include "platform/media/JpegRewrite.h"

#include <algorithm>

namespace Platform::Scanner {

StillFrameSource::StillFrameSource(std::vector<Media::Bitmap> frames) : frames_(std::move(frames)) {}

std::shared_ptr<StillFrameSource> StillFrameSource::FromFolder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields no entries instead of throwing,
    // and the source then has no frames.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // Directory iteration has no specified order.
    std::sort(files.begin(), files.end());

    std::vector<Media::Bitmap> frames;
    for (const auto& file : files) {
        try {
            frames.push_back(Media::DecodeUpright(Media::ReadFileBytes(file), ViewfinderSide));
        } catch (const Media::ImageError&) {
            // Not a picture: the folder may hold other files.
        }
    }
    return std::make_shared<StillFrameSource>(std::move(frames));
}

std::optional<Media::Bitmap> StillFrameSource::NextFrame()
{
    std::lock_guard lock(mutex_);
    if (frames_.empty())
        return std::nullopt;
    // Wraps before indexing: after the last of three frames next_ is 3 and becomes 0 here. The
    // empty check above also prevents a modulo by zero.
    next_ %= frames_.size();
    // Returns a copy made under the lock, so SetFrames cannot change a frame already handed out.
    return frames_[next_++];
}

void StillFrameSource::SetFrames(std::vector<Media::Bitmap> frames)
{
    std::lock_guard lock(mutex_);
    frames_ = std::move(frames);
    next_ = 0;
}

CameraFrameSource::CameraFrameSource(std::shared_ptr<Media::ImageSource> source) : source_(std::move(source)) {}

std::optional<Media::Bitmap> CameraFrameSource::NextFrame()
{
    const auto jpeg = source_->ViewfinderFrame();
    if (!jpeg)
        return std::nullopt;
    try {
        return Media::DecodeUpright(*jpeg, ViewfinderSide);
    } catch (const Media::ImageError&) {
        return std::nullopt; // a damaged frame is skipped, as a camera drops one
    }
}

} // namespace Platform::Scanner
