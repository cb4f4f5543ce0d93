#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Platform::Storage {

// The app's private data directory: the local storage folder, the state database and the camera's files live
// under it. Resolved once, in this order: the path set by SetPath (tests), the environment variable
// FIELDAPP_DATA_DIR, $XDG_DATA_HOME/fieldapp, then ~/.local/share/fieldapp. The directory is created on first
// use with mode 0700, as the user's data folders are.
class DataDirectory {
public:
    static constexpr std::string_view EnvironmentVariable = "FIELDAPP_DATA_DIR";
    static constexpr std::string_view FolderName = "fieldapp";

    // The resolved directory, created if missing. Throws StorageError when it cannot be created.
    [[nodiscard]] static std::filesystem::path Path();

    // Moves the data directory (tests use a fresh temporary one); std::nullopt goes back to the setting or the
    // default. Callers that hold a database or a folder of the old directory keep using it.
    static void SetPath(std::optional<std::filesystem::path> path);
};

} // namespace Platform::Storage
