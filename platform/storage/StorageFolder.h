#pragma once

#include "platform/tasks/Task.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Platform::Storage {

class StorageFile;

// What a create operation does when the name is taken.
enum class CreationCollisionOption {
    FailIfExists,
    ReplaceExisting, // files only: the existing file is emptied and reused
    OpenIfExists,
};

// A folder of the local storage. Names given to it are single path segments: a name that is empty, "." or
// "..", or holds a "/" or a NUL, would leave the folder and faults the task with std::invalid_argument.
// Every operation runs on the worker pool; failures fault the task (NotFoundError for a missing folder or
// file, StorageError for the rest).
class StorageFolder {
public:
    explicit StorageFolder(std::filesystem::path path);

    [[nodiscard]] std::string Name() const;
    // The folder's full path; the path, "/" and a file name make the full path of a file in it.
    [[nodiscard]] std::string Path() const;

    [[nodiscard]] Task<std::shared_ptr<StorageFolder>> CreateFolderAsync(std::string name,
                                                                         CreationCollisionOption option) const;
    [[nodiscard]] Task<std::shared_ptr<StorageFolder>> GetFolderAsync(std::string name) const;
    [[nodiscard]] Task<std::shared_ptr<StorageFile>> CreateFileAsync(std::string name,
                                                                     CreationCollisionOption option) const;
    // The file at a full path inside this folder, at any depth. Faults with std::invalid_argument for a path
    // that is not absolute or that leads out of the folder (through "..", or a link that points elsewhere),
    // and with NotFoundError when no file is there.
    [[nodiscard]] Task<std::shared_ptr<StorageFile>> GetFileFromPathAsync(std::string path) const;

private:
    std::filesystem::path path_;
};

} // namespace Platform::Storage
