#pragma once

#include "platform/media/Bitmap.h"
#include "platform/media/ImageSource.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Platform::Scanner {

// Where the scanner page's camera frames come from. NextFrame is called from the page's analysis worker.
class FrameSource {
public:
    // Frames are upright and at most this long on their longer side, as a camera's preview stream is.
    static constexpr int ViewfinderSide = 1280;

    virtual ~FrameSource() = default;

    // The frame the camera shows now; nothing when it shows none.
    virtual std::optional<Media::Bitmap> NextFrame() = 0;
};

// Given frames, shown one after the other and round again: a test's frames or a folder of pictures.
class StillFrameSource final : public FrameSource {
public:
    explicit StillFrameSource(std::vector<Media::Bitmap> frames = {});

    // Every JPEG file of the folder, in name order; files that are no pictures are left out.
    static std::shared_ptr<StillFrameSource> FromFolder(const std::filesystem::path& folder);

    std::optional<Media::Bitmap> NextFrame() override;

    // Replaces the frames from now on.
    void SetFrames(std::vector<Media::Bitmap> frames);

private:
    std::mutex mutex_;
    std::vector<Media::Bitmap> frames_;
    std::size_t next_ = 0;
};

// What the camera stand-in's image source shows in its viewfinder.
class CameraFrameSource final : public FrameSource {
public:
    explicit CameraFrameSource(std::shared_ptr<Media::ImageSource> source);

    std::optional<Media::Bitmap> NextFrame() override;

private:
    std::shared_ptr<Media::ImageSource> source_;
};

} // namespace Platform::Scanner
