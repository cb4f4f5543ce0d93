#include "platform/media/SamplePhotoSource.h"

#include "platform/core/Text.h"
#include "platform/media/CameraError.h"
#include "platform/media/FileRewrite.h"

#include <algorithm>
#include <exception>

namespace Platform::Media {

namespace {

bool IsJpegName(const std::filesystem::path& path)
{
    const std::string extension = Platform::Text::AsciiLower(path.extension().string());
    return extension == ".jpg" || extension == ".jpeg";
}

std::vector<std::uint8_t> ReadPhoto(const std::filesystem::path& path)
{
    try {
        const ByteBuffer bytes = ReadFileBytes(path);
        return {bytes.begin(), bytes.end()};
    } catch (const std::exception& error) {
        throw CameraError(std::string("capture failed: ") + error.what());
    }
}

} // namespace

std::filesystem::path SamplePhotoSource::DefaultFolder()
{
    return FA_MEDIA_SAMPLES_DIR;
}

SamplePhotoSource::SamplePhotoSource(std::filesystem::path folder, Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })), sweepStart_(clock_())
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && IsJpegName(entry.path()))
            photos_.push_back(entry.path());
    std::sort(photos_.begin(), photos_.end());
}

bool SamplePhotoSource::HasCamera() const
{
    return !photos_.empty();
}

Task<std::vector<std::uint8_t>> SamplePhotoSource::CaptureAsync()
{
    if (photos_.empty())
        return Task<std::vector<std::uint8_t>>::FromException(std::make_exception_ptr(CameraError("no camera")));
    std::filesystem::path photo;
    {
        std::lock_guard lock(mutex_);
        photo = photos_[next_];
        next_ = (next_ + 1) % photos_.size();
        sweepStart_ = clock_();
    }
    try {
        return Task<std::vector<std::uint8_t>>::FromResult(ReadPhoto(photo));
    } catch (...) {
        return Task<std::vector<std::uint8_t>>::FromException(std::current_exception());
    }
}

std::optional<std::vector<std::uint8_t>> SamplePhotoSource::ViewfinderFrame()
{
    if (photos_.empty())
        return std::nullopt;
    std::filesystem::path photo;
    {
        std::lock_guard lock(mutex_);
        const auto shown = std::max(clock_() - sweepStart_, std::chrono::steady_clock::duration::zero());
        const auto turns = static_cast<std::size_t>(shown / ViewfinderPeriod);
        photo = photos_[(next_ + turns) % photos_.size()];
    }
    try {
        return ReadPhoto(photo);
    } catch (const CameraError&) {
        return std::nullopt;
    }
}

} // namespace Platform::Media
