#pragma once

#include <filesystem>

namespace Platform::Storage {

// For tests: a fresh, empty data directory under the system's temporary folder, made the current data
// directory for as long as this object lives; afterwards it is removed with everything in it and the data
// directory goes back to its setting.
class TemporaryDataDirectory {
public:
    TemporaryDataDirectory();
    ~TemporaryDataDirectory();
    TemporaryDataDirectory(const TemporaryDataDirectory&) = delete;
    TemporaryDataDirectory& operator=(const TemporaryDataDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace Platform::Storage
