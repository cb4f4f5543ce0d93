/*
 * Gives access to the local storage folder and to files by full path, checking the disk before it
 * hands out an object.
 */
#include "platform/storage/FileSystem.h"

#include "platform/storage/DataDirectory.h"
#include "platform/storage/StorageError.h"
#include "platform/storage/StorageFile.h"
#include "platform/storage/StorageFolder.h"

#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>

namespace Platform::Storage {

FileSystem& FileSystem::Current() {
    static FileSystem instance;
    return instance;
}

std::shared_ptr<StorageFolder> FileSystem::LocalStorage() const {
    // Path has already created the parent, so one mkdir is enough. EEXIST is the normal case after
    // the first call.
    auto path = DataDirectory::Path() / LocalStorageFolderName;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throw StorageError(DescribeSystemError("cannot create local storage '" + path.string() + "'", errno));
    return std::make_shared<StorageFolder>(path);
}

Task<std::shared_ptr<StorageFile>> FileSystem::GetFileFromPathAsync(std::string path) const {
    // The checks run inside the task, so their exceptions fault it. The lambda owns the path text,
    // which therefore outlives this call.
    return Task<>::Run([path = std::move(path)] {
        std::filesystem::path file(path);
        if (!file.is_absolute())
            throw std::invalid_argument("'" + path + "' is not a full path");
        struct stat info {};
        // stat follows symbolic links, so a link to a regular file is accepted, while a directory
        // counts as not found.
        if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            throw NotFoundError("file '" + path + "' not found");
        return std::make_shared<StorageFile>(file);
    });
}

} // namespace Platform::Storage
