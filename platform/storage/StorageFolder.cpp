#include "platform/storage/StorageFolder.h"

#include "platform/storage/StorageError.h"
#include "platform/storage/StorageFile.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Storage {
namespace {

// A name must stay one segment inside its folder: names come from the app and may carry a scanned code or
// a record's text.
std::filesystem::path ChildPath(const std::filesystem::path& folder, const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
        || name.find('\0') != std::string::npos)
        throw std::invalid_argument("'" + name + "' is not a valid file or folder name");
    return folder / name;
}

std::string Describe(const char* kind, const std::filesystem::path& path) {
    return std::string(kind) + " '" + path.filename().string() + "' in '" + path.parent_path().string() + "'";
}

bool IsDirectory(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether the path lies below the folder; both are absolute and without "." or ".." segments.
bool IsBelow(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto inside = path.begin();
    for (const auto& part : folder) {
        if (part.empty())
            continue; // the trailing slash of "/a/b/"
        if (inside == path.end() || *inside != part)
            return false;
        ++inside;
    }
    return inside != path.end();
}

} // namespace

StorageFolder::StorageFolder(std::filesystem::path path) : path_(std::move(path)) {}

std::string StorageFolder::Name() const {
    return path_.filename().string();
}

std::string StorageFolder::Path() const {
    return path_.string();
}

Task<std::shared_ptr<StorageFolder>> StorageFolder::CreateFolderAsync(std::string name,
                                                                       CreationCollisionOption option) const {
    return Task<>::Run([folder = path_, name = std::move(name), option] {
        if (option == CreationCollisionOption::ReplaceExisting)
            throw std::invalid_argument("a folder cannot be created with replace-existing");
        auto path = ChildPath(folder, name);
        if (::mkdir(path.c_str(), 0777) == 0)
            return std::make_shared<StorageFolder>(path);
        int error = errno;
        if (error != EEXIST)
            throw StorageError(DescribeSystemError("cannot create " + Describe("folder", path), error));
        if (option == CreationCollisionOption::FailIfExists)
            throw StorageError("cannot create " + Describe("folder", path) + ": it already exists");
        if (!IsDirectory(path))
            throw StorageError("cannot open " + Describe("folder", path) + ": a file of that name is there");
        return std::make_shared<StorageFolder>(path);
    });
}

Task<std::shared_ptr<StorageFolder>> StorageFolder::GetFolderAsync(std::string name) const {
    return Task<>::Run([folder = path_, name = std::move(name)] {
        auto path = ChildPath(folder, name);
        if (!IsDirectory(path))
            throw NotFoundError(Describe("folder", path) + " not found");
        return std::make_shared<StorageFolder>(path);
    });
}

Task<std::shared_ptr<StorageFile>> StorageFolder::CreateFileAsync(std::string name,
                                                                   CreationCollisionOption option) const {
    return Task<>::Run([folder = path_, name = std::move(name), option] {
        auto path = ChildPath(folder, name);
        int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
        if (option == CreationCollisionOption::FailIfExists)
            flags |= O_EXCL;
        if (option == CreationCollisionOption::ReplaceExisting)
            flags |= O_TRUNC;
        int fd = -1;
        do {
            fd = ::open(path.c_str(), flags, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            int error = errno;
            if (error == EEXIST)
                throw StorageError("cannot create " + Describe("file", path) + ": it already exists");
            throw StorageError(DescribeSystemError("cannot create " + Describe("file", path), error));
        }
        ::close(fd);
        return std::make_shared<StorageFile>(path);
    });
}

Task<std::shared_ptr<StorageFile>> StorageFolder::GetFileFromPathAsync(std::string path) const {
    return Task<>::Run([folder = path_, path = std::move(path)] {
        const std::filesystem::path file(path);
        if (!file.is_absolute())
            throw std::invalid_argument("'" + path + "' is not a full path");
        // First as written, so that nothing outside is even looked at; then as the links resolve, so that a
        // link inside cannot lead out either.
        const auto outside = [&] {
            return std::invalid_argument("'" + path + "' is not in the folder '" + folder.string() + "'");
        };
        if (!IsBelow(file.lexically_normal(), folder.lexically_normal()))
            throw outside();
        std::error_code error;
        const auto realFile = std::filesystem::canonical(file, error);
        if (error)
            throw NotFoundError("file '" + path + "' not found");
        const auto realFolder = std::filesystem::canonical(folder, error);
        if (error)
            throw NotFoundError(Describe("folder", folder) + " not found");
        if (!IsBelow(realFile, realFolder))
            throw outside();
        struct stat info {};
        if (::stat(realFile.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            throw NotFoundError("file '" + path + "' not found");
        return std::make_shared<StorageFile>(realFile);
    });
}

} // namespace Platform::Storage
