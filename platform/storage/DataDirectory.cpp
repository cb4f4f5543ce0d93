/*
 * Works out where the app keeps its data, creates that directory and remembers the answer for the
 * whole process. Path resolves and creates on the first call, then answers from the cached value
 * until SetPath clears it. Both methods lock the same mutex around the shared state.
 */
#include "platform/storage/DataDirectory.h"

#include "platform/storage/StorageError.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform::Storage {
namespace {

// The mutex guards both paths. An empty resolved means that the next Path call must resolve again.
struct State {
    std::mutex mutex;
    std::optional<std::filesystem::path> overridePath;
    std::optional<std::filesystem::path> resolved;
};

State& Current() {
    static State state;
    return state;
}

// An unset, empty or relative value gives nullopt, so the caller moves on to its next choice.
std::optional<std::filesystem::path> AbsoluteEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    std::filesystem::path path(value);
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

// Tries HOME first, then the password entry of the effective user. The entry's strings lie in
// buffer, so pw_dir is copied into the returned path before buffer goes.
std::filesystem::path HomeDirectory() {
    if (auto home = AbsoluteEnvironmentPath("HOME"))
        return *home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 with found still null means that the user has no entry, hence both checks.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    throw StorageError("no home directory: set HOME or " + std::string(DataDirectory::EnvironmentVariable));
}

// The override and the environment setting name the directory itself; FolderName is added only to
// the XDG or home base. XDG_DATA_HOME=/data gives /data/fieldapp.
std::filesystem::path Resolve(const std::optional<std::filesystem::path>& overridePath) {
    if (overridePath)
        return std::filesystem::absolute(*overridePath);
    if (const char* setting = std::getenv(std::string(DataDirectory::EnvironmentVariable).c_str());
        setting != nullptr && *setting != '\0')
        return std::filesystem::absolute(setting);
    std::filesystem::path base;
    if (auto xdg = AbsoluteEnvironmentPath("XDG_DATA_HOME"))
        base = *xdg;
    else
        base = HomeDirectory() / ".local" / "share";
    return base / DataDirectory::FolderName;
}

void CreatePrivateDirectory(const std::filesystem::path& path) {
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        throw StorageError("cannot create data directory parent '" + path.parent_path().string()
                           + "': " + error.message());
    // Only this last directory is asked for with mode 0700; missing parents get the default mode.
    // EEXIST is accepted, and a directory that already exists keeps its mode.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throw StorageError(DescribeSystemError("cannot create data directory '" + path.string() + "'", errno));
    // EEXIST is also reported when a plain file has the name, which this check catches.
    if (!std::filesystem::is_directory(path, error))
        throw StorageError("data directory '" + path.string() + "' is not a directory");
}

} // namespace

std::filesystem::path DataDirectory::Path() {
    auto& state = Current();
    std::lock_guard lock(state.mutex);
    if (!state.resolved) {
        auto path = Resolve(state.overridePath);
        CreatePrivateDirectory(path);
        // Stored only after creation succeeded, so a call that threw is tried afresh next time.
        state.resolved = std::move(path);
    }
    return *state.resolved;
}

void DataDirectory::SetPath(std::optional<std::filesystem::path> path) {
    auto& state = Current();
    std::lock_guard lock(state.mutex);
    state.overridePath = std::move(path);
    state.resolved.reset();
}

} // namespace Platform::Storage
