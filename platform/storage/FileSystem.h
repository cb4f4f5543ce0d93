#pragma once

#include "platform/tasks/Task.h"

#include <memory>
#include <string>

namespace Platform::Storage {

class StorageFile;
class StorageFolder;

// The local file-storage component: the app's local storage folder in its data directory, and files found
// by their full path.
class FileSystem {
public:
    static constexpr const char* LocalStorageFolderName = "LocalStorage";

    [[nodiscard]] static FileSystem& Current();

    // The local storage folder of the current data directory, created when missing. Throws StorageError when
    // it cannot be created.
    [[nodiscard]] std::shared_ptr<StorageFolder> LocalStorage() const;

    // The file at a full path (as a folder's path and a file name make it). Faults with NotFoundError when no
    // file is there, and with std::invalid_argument for a path that is not absolute.
    [[nodiscard]] Task<std::shared_ptr<StorageFile>> GetFileFromPathAsync(std::string path) const;
};

} // namespace Platform::Storage
