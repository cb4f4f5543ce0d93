#include "platform/media/MediaFile.h"

#include "platform/storage/MemoryStream.h"

namespace Platform::Media {

MediaFile::MediaFile(std::string path) : path_(std::move(path)) {}

MediaFile::MediaFile(std::vector<std::uint8_t> data, std::string path)
    : path_(std::move(path)), data_(std::make_shared<const std::vector<std::uint8_t>>(std::move(data)))
{
}

std::unique_ptr<Storage::Stream> MediaFile::GetStream() const
{
    std::shared_ptr<const std::vector<std::uint8_t>> data;
    {
        std::lock_guard lock(mutex_);
        data = data_;
    }
    return std::make_unique<Storage::MemoryStream>(data ? *data : std::vector<std::uint8_t>{}, false);
}

void MediaFile::SetData(std::vector<std::uint8_t> data)
{
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
    std::lock_guard lock(mutex_);
    data_ = std::move(shared);
}

} // namespace Platform::Media
