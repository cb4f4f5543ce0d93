/*
 * Checks that preferences and the property dictionary, both kept in one SQLite file, survive
 * relaunches, failed writes and a killed process. A relaunch is imitated by closing the shared
 * database, so the next access opens the file again. Direct SQLite access, file modes and a hook
 * that runs just before commit let the tests create states that the normal calls don't produce.
 * Each test works in its own temporary directory, which must exist before the first access.
 */
#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/PropertyStore.h"
#include "platform/storage/StateDatabase.h"
#include "platform/storage/StorageError.h"
#include "platform/storage/TemporaryDataDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Platform::Storage;

namespace {

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    // On failure this returns a value with all bits set, which can't equal an expected mode such
    // as 0600.
    if (::stat(path.c_str(), &info) != 0)
        return static_cast<mode_t>(-1);
    // The mask keeps the set-id and sticky bits besides the permissions, so an unexpected one
    // would fail the comparison too.
    return info.st_mode & 07777;
}

std::filesystem::path DatabasePath() {
    return StateDatabase::Shared()->Path();
}

// What a new launch of the app does: forget every open handle and read the file again.
void Relaunch() {
    StateDatabase::CloseShared();
}

} // namespace

TEST(PreferencesTest, GetSetClearAndSurviveRelaunch) {
    TemporaryDataDirectory directory;
    EXPECT_EQ(Preferences::Get("ActiveArea", "fallback"), "fallback");
    Preferences::Set("ActiveArea", "primary");
    // Writing a key again replaces its value; the read after the relaunch expects this second one.
    Preferences::Set("ActiveArea", "secondary");
    // Keys and values are data, never SQL.
    Preferences::Set("it's \"quoted\"", "'); DROP TABLE preferences; --");
    Preferences::Set("empty", "");
    Relaunch();
    EXPECT_EQ(Preferences::Get("ActiveArea", "fallback"), "secondary");
    EXPECT_EQ(Preferences::Get("it's \"quoted\"", ""), "'); DROP TABLE preferences; --");
    EXPECT_EQ(Preferences::Get("empty", "fallback"), "") << "an empty text is stored, not absent";
    Preferences::Clear();
    Relaunch();
    EXPECT_EQ(Preferences::Get("ActiveArea", "fallback"), "fallback");
    EXPECT_EQ(Preferences::Get("empty", "fallback"), "fallback");
}

TEST(PropertyStoreTest, ValuesKeepTheirKindAcrossRelaunch) {
    TemporaryDataDirectory directory;
    PropertyStore store;
    EXPECT_TRUE(store.Load().empty());
    // The values are picked to break loose conversions. The token's explicit length of 8 keeps its
    // zero byte and the x after it. The count is one beyond 2^53 in size, so a detour through
    // double would turn it into -9007199254740992. Zero and false must come back as different
    // kinds.
    const PropertyMap saved = {
        {"LoginToken", std::string("tok-\xC3\xA9\0x", 8)},
        {"empty", std::string()},
        {"count", std::int64_t{-9007199254740993}},
        {"zero", std::int64_t{0}},
        {"flag", true},
        {"off", false},
        {"ratio", 0.25},
    };
    store.Save(saved);
    Relaunch();
    // A new store object after the relaunch, so the values can't come from memory held by the
    // first one.
    EXPECT_EQ(PropertyStore().Load(), saved);

    // A save replaces the whole dictionary: removed keys are gone, an empty dictionary stores nothing.
    PropertyStore().Save({{"LoginUser", std::string("Ann")}});
    Relaunch();
    EXPECT_EQ(PropertyStore().Load(), (PropertyMap{{"LoginUser", std::string("Ann")}}));
    PropertyStore().Save({});
    Relaunch();
    EXPECT_TRUE(PropertyStore().Load().empty());
}

TEST(PropertyStoreTest, UnreadableRowIsSkippedAndItsValueNeverLogged) {
    TemporaryDataDirectory directory;
    PropertyStore().Save({{"kept", std::string("yes")}});
    // Fetched before the relaunch, because DatabasePath goes through the shared database, which
    // should stay closed while the test edits the file itself.
    auto path = DatabasePath();
    Relaunch();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Adds a row whose kind the store doesn't know, next to the valid one, to show that one odd
    // row doesn't spoil the load.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO properties VALUES ('odd', 'future-kind', 'secret-value')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    std::vector<std::string> lines;
    auto previous = Platform::Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
    auto loaded = PropertyStore().Load();
    // The sink writes to a local vector, so the earlier one is put back as soon as the load is
    // done and before anything is checked.
    Platform::Log::SetSink(previous);
    EXPECT_EQ(loaded, (PropertyMap{{"kept", std::string("yes")}}));
    // Exactly one line is expected, for the one bad row; it names the key so the row can be found,
    // but leaves out the value.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("odd"), std::string::npos);
    EXPECT_EQ(lines[0].find("secret-value"), std::string::npos);
}

TEST(StateDatabaseTest, FileIsOwnerOnlyWhateverTheUmaskAndIsTightenedWhenFoundWider) {
    TemporaryDataDirectory directory;
    // With a umask of 0 nothing is taken away from the mode requested at creation, so 0600 has to
    // come from the database code itself.
    mode_t oldMask = ::umask(0);
    Preferences::Set("k", "v");
    ::umask(oldMask);
    EXPECT_EQ(ModeOf(DatabasePath()), 0600u);

    auto path = DatabasePath();
    Relaunch();
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // Reading is enough: opening the file again narrows the mode from 0644 back to 0600 without
    // any write.
    EXPECT_EQ(Preferences::Get("k", ""), "v");
    EXPECT_EQ(ModeOf(path), 0600u);
}

TEST(StateDatabaseTest, FailedWriteLeavesTheLastSavedState) {
    TemporaryDataDirectory directory;
    PropertyStore().Save({{"LoginToken", std::string("old")}});
    auto database = StateDatabase::Shared();
    // The exception is thrown after the new rows are written but before they are committed, so the
    // save has to undo them and pass the error on.
    database->SetBeforeCommitHookForTesting([] { throw StorageError("disk full"); });
    EXPECT_THROW(PropertyStore().Save({{"LoginToken", std::string("new")}}), StorageError);
    database->SetBeforeCommitHookForTesting(nullptr);
    EXPECT_EQ(PropertyStore().Load(), (PropertyMap{{"LoginToken", std::string("old")}}));
    // Shows that the failed transaction was really ended: the same connection accepts and commits
    // another write.
    Preferences::Set("still", "writable");
    EXPECT_EQ(Preferences::Get("still", ""), "writable");
}

// A process killed in the middle of a write (here: blocked just before COMMIT, every row already written)
// leaves the file as the last finished write left it; the next launch reads that state.
TEST(StateDatabaseTest, WriteInterruptedByKilledProcessKeepsLastSavedState) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*interruptedWrite)();
    };
    const Case cases[] = {
        {"property save", [] { PropertyStore().Save({{"LoginToken", std::string("half-saved")}}); }},
        {"preferences clear", [] { Preferences::Clear(); }},
        {"preference set", [] { Preferences::Set("ActiveArea", "half-saved"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDataDirectory directory;
        PropertyStore().Save({{"LoginToken", std::string("saved")}, {"LoginUser", std::string("Ann")}});
        Preferences::Set("ActiveArea", "primary");
        auto path = DatabasePath();
        Relaunch(); // the child must not share this process's connection

        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Child: start the write and stop inside its transaction until killed. Never returns to the test.
            ::close(ready[0]);
            // An exception must not carry the child back into the test runner, which would then
            // run twice. _exit also skips the exit handlers inherited from the parent, and the
            // parent would see code 3 instead of a signal.
            try {
                // The database was closed before the fork, so this call opens a connection that
                // belongs to the child alone.
                StateDatabase::Shared()->SetBeforeCommitHookForTesting([&] {
                    char byte = 'r';
                    (void)!::write(ready[1], &byte, 1);
                    // pause returns after a handled signal, hence the loop; the transaction has to
                    // stay open until the kill.
                    for (;;)
                        ::pause();
                });
                c.interruptedWrite();
            } catch (...) {
            }
            ::_exit(3);
        }
        ::close(ready[1]);
        // The parent has closed its own write end, so a child that dies early causes a hang-up
        // here instead of a wait of 30 seconds. The read below then gets 0 bytes and the test
        // fails.
        pollfd waitForReady{ready[0], POLLIN, 0};
        ASSERT_EQ(::poll(&waitForReady, 1, 30000), 1) << "the child never reached its commit";
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        // The journal of the open transaction is as private as the database itself.
        EXPECT_EQ(ModeOf(path.string() + "-journal"), 0600u);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting for the child to be gone also means that its file locks are released before the
        // parent opens the database.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Rules out a child that got past its write and left through _exit(3).
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // The first access since the relaunch opens the file, and SQLite uses the journal left
        // behind to roll the unfinished transaction back.
        EXPECT_EQ(PropertyStore().Load(),
                  (PropertyMap{{"LoginToken", std::string("saved")}, {"LoginUser", std::string("Ann")}}));
        EXPECT_EQ(Preferences::Get("ActiveArea", "none"), "primary");
        EXPECT_EQ(ModeOf(path), 0600u);
        // And the recovered file takes new writes.
        Preferences::Set("ActiveArea", "secondary");
        Relaunch();
        EXPECT_EQ(Preferences::Get("ActiveArea", "none"), "secondary");
    }
}

TEST(PropertyStoreTest, EveryNumberTheDictionaryTakesIsStoredWithTheRestOfTheSave) {
    TemporaryDataDirectory directory;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // SQLite turns a NaN bound as a number into NULL, so NaN needs care of its own and must not
    // make the whole save fail. The smallest positive double would be lost if rounded to 0, and
    // the text "NaN" has to remain a text.
    const PropertyMap saved = {
        {"LoginToken", std::string("new-token")},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
        {"negative nan", -std::numeric_limits<double>::quiet_NaN()},
        {"up", infinity},
        {"down", -infinity},
        {"tiny", std::numeric_limits<double>::denorm_min()},
        {"text NaN", std::string("NaN")},
    };
    ASSERT_NO_THROW(PropertyStore().Save(saved));
    Relaunch();
    const PropertyMap loaded = PropertyStore().Load();
    // The maps can't be compared as a whole, because NaN is unequal even to itself; size and
    // entries are checked separately.
    ASSERT_EQ(loaded.size(), saved.size());
    EXPECT_EQ(loaded.at("LoginToken"), saved.at("LoginToken"));
    EXPECT_EQ(loaded.at("text NaN"), saved.at("text NaN"));
    for (const char* key : {"nan", "negative nan"}) {
        // Gives null when the entry came back as another kind, so the kind is checked before the
        // number.
        const auto* number = std::get_if<double>(&loaded.at(key));
        ASSERT_NE(number, nullptr) << key;
        EXPECT_TRUE(std::isnan(*number)) << key;
    }
    // Infinities and the tiny value do equal themselves, so here the exact value and its kind are
    // compared.
    for (const char* key : {"up", "down", "tiny"})
        EXPECT_EQ(loaded.at(key), saved.at(key)) << key;
}
