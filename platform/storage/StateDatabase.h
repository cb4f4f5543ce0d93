#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

struct sqlite3;

namespace Platform::Storage {

// The one SQLite file that holds the app's persistent state: the preferences store and the application
// property dictionary. The file is created with mode 0600 and tightened to it when found wider; every write
// runs in one transaction with a rollback journal and full synchronisation, so a crash or a killed process
// leaves the state of the last committed write. Values never appear in errors or the log (the login token
// lives here).
class StateDatabase {
public:
    static constexpr std::string_view FileName = "state.db";

    // Opens the database at path, creating the file and its tables when missing.
    [[nodiscard]] static std::shared_ptr<StateDatabase> Open(const std::filesystem::path& path);

    // The database in the current data directory; opened on first use, and again once the data directory
    // has moved. Thread-safe.
    [[nodiscard]] static std::shared_ptr<StateDatabase> Shared();
    // Drops the shared instance (the next Shared opens the file again, as a new launch does).
    static void CloseShared();

    ~StateDatabase();
    StateDatabase(const StateDatabase&) = delete;
    StateDatabase& operator=(const StateDatabase&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

    // Runs work in one write transaction: all of it is committed, or (when work throws) none of it.
    void Write(const std::function<void(sqlite3*)>& work);
    // Runs work that only reads, with the connection to itself.
    void Read(const std::function<void(sqlite3*)>& work);

    // Called inside every write transaction just before it commits. Crash tests block here and kill the
    // process to show that a half-done write is never seen.
    void SetBeforeCommitHookForTesting(std::function<void()> hook);

private:
    StateDatabase(std::filesystem::path path, sqlite3* db);

    std::filesystem::path path_;
    sqlite3* db_;
    // NOTE: one connection serves the UI thread and workers; the mutex keeps each read or write transaction
    // to itself, so statements of two threads never interleave inside one transaction.
    std::mutex mutex_;
    std::function<void()> beforeCommit_;
};

} // namespace Platform::Storage
