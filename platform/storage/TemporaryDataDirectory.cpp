#include "platform/storage/TemporaryDataDirectory.h"

#include "platform/storage/DataDirectory.h"
#include "platform/storage/StateDatabase.h"
#include "platform/storage/StorageError.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace Platform::Storage {

TemporaryDataDirectory::TemporaryDataDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fieldapp-data-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw StorageError(DescribeSystemError("cannot create a temporary data directory", errno));
    path_ = pattern;
    DataDirectory::SetPath(path_);
}

TemporaryDataDirectory::~TemporaryDataDirectory() {
    StateDatabase::CloseShared();
    DataDirectory::SetPath(std::nullopt);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace Platform::Storage
