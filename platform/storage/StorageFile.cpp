#include "platform/storage/StorageFile.h"

namespace Platform::Storage {

StorageFile::StorageFile(std::filesystem::path path) : path_(std::move(path)) {}

std::string StorageFile::Name() const {
    return path_.filename().string();
}

std::string StorageFile::Path() const {
    return path_.string();
}

Task<std::shared_ptr<Stream>> StorageFile::OpenAsync(FileAccess access) const {
    try {
        return Task<std::shared_ptr<Stream>>::FromResult(std::make_shared<FileStream>(path_, access));
    } catch (...) {
        return Task<std::shared_ptr<Stream>>::FromException(std::current_exception());
    }
}

} // namespace Platform::Storage
