#pragma once

#include "platform/storage/Stream.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform::Media {

// A photo handed out by the media components. Every GetStream call gives a new stream over the JPEG data;
// while the data is still being written the stream is empty (length 0), so callers that receive a file early
// look again until it is not. Safe to share between threads.
class MediaFile {
public:
    // A file whose data arrives later, through SetData.
    explicit MediaFile(std::string path = {});
    MediaFile(std::vector<std::uint8_t> data, std::string path);
    virtual ~MediaFile() = default;

    // Where the component keeps the file; empty for a photo that lives only in memory.
    const std::string& Path() const { return path_; }

    // Virtual so that a test can hand out a photo that cannot be read.
    virtual std::unique_ptr<Storage::Stream> GetStream() const;

    void SetData(std::vector<std::uint8_t> data);

private:
    std::string path_;
    mutable std::mutex mutex_;
    std::shared_ptr<const std::vector<std::uint8_t>> data_; // guarded by mutex_
};

} // namespace Platform::Media
