#pragma once

#include "platform/storage/FileStream.h"
#include "platform/tasks/Task.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Platform::Storage {

class Stream;

// A file of the local storage.
class StorageFile {
public:
    explicit StorageFile(std::filesystem::path path);

    [[nodiscard]] std::string Name() const;
    [[nodiscard]] std::string Path() const;

    // A stream over the file from offset 0, for reading or for reading and writing (the content is kept).
    // NOTE: the open itself is done before this returns and the task comes back completed (or faulted with
    // NotFoundError when the file has gone). Callers block on this task on worker threads; were the open
    // queued on the worker pool, enough blocked callers could wait on each other for ever.
    [[nodiscard]] Task<std::shared_ptr<Stream>> OpenAsync(FileAccess access) const;

private:
    std::filesystem::path path_;
};

} // namespace Platform::Storage
