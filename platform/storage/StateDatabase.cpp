#include "platform/storage/StateDatabase.h"

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Sql.h"
#include "platform/storage/StorageError.h"

#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Storage {
namespace {

constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;

// Creates the file owner-only before SQLite sees it, so it is never readable by others, not even for a
// moment; a file found with wider rights is tightened. SQLite gives its journal the database file's mode.
void PrepareFile(const std::filesystem::path& path) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, OwnerOnly);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw StorageError(DescribeSystemError("cannot open state database '" + path.string() + "'", errno));
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    int error = errno;
    if (ok && !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw StorageError("state database '" + path.string() + "' is not a regular file");
    }
    if (ok && (info.st_mode & 0777) != OwnerOnly) {
        ok = ::fchmod(fd, OwnerOnly) == 0;
        error = errno;
        if (ok)
            Log::WriteLine("state database '" + path.string() + "' was readable by others; now owner-only");
    }
    ::close(fd);
    if (!ok)
        throw StorageError(DescribeSystemError("cannot restrict state database '" + path.string() + "'", error));
}

// Schema version 1. New versions add steps here, keyed by user_version.
constexpr const char* Schema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  value TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS properties ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type TEXT NOT NULL,"
    "  value NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

struct SharedState {
    std::mutex mutex;
    std::shared_ptr<StateDatabase> database;
};

SharedState& SharedInstance() {
    static SharedState state;
    return state;
}

} // namespace

std::shared_ptr<StateDatabase> StateDatabase::Open(const std::filesystem::path& path) {
    PrepareFile(path);
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StorageError("cannot open state database '" + path.string() + "': " + message);
    }
    std::shared_ptr<StateDatabase> database(new StateDatabase(path, db));
    sqlite3_busy_timeout(db, 5000);
    sqlite3_extended_result_codes(db, 1);
    // A rollback journal keeps the state in one file at rest; FULL syncs the journal before the database is
    // touched, so a power loss mid-write rolls back as a killed process does. secure_delete overwrites a
    // removed token instead of leaving it in a free page.
    ExecuteSql(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA secure_delete = ON;");
    database->Write([](sqlite3* connection) { ExecuteSql(connection, Schema); });
    return database;
}

std::shared_ptr<StateDatabase> StateDatabase::Shared() {
    auto path = DataDirectory::Path() / FileName;
    auto& state = SharedInstance();
    std::lock_guard lock(state.mutex);
    if (!state.database || state.database->Path() != path)
        state.database = Open(path);
    return state.database;
}

void StateDatabase::CloseShared() {
    auto& state = SharedInstance();
    std::lock_guard lock(state.mutex);
    state.database.reset();
}

StateDatabase::StateDatabase(std::filesystem::path path, sqlite3* db) : path_(std::move(path)), db_(db) {}

StateDatabase::~StateDatabase() {
    sqlite3_close_v2(db_);
}

void StateDatabase::Write(const std::function<void(sqlite3*)>& work) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock up front, so a busy file fails here and not halfway through the work.
    ExecuteSql(db_, "BEGIN IMMEDIATE");
    try {
        work(db_);
        if (beforeCommit_)
            beforeCommit_();
        ExecuteSql(db_, "COMMIT");
    } catch (...) {
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void StateDatabase::Read(const std::function<void(sqlite3*)>& work) {
    std::lock_guard lock(mutex_);
    work(db_);
}

void StateDatabase::SetBeforeCommitHookForTesting(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    beforeCommit_ = std::move(hook);
}

} // namespace Platform::Storage
