/*
 * Maps each preference call to one SQL statement, run through the shared state database, which is
 * looked up anew for every call.
 */
#include "platform/storage/Preferences.h"

#include "platform/storage/Sql.h"
#include "platform/storage/StateDatabase.h"

namespace Platform::Storage {

std::string Preferences::Get(std::string_view key, std::string_view defaultValue) {
    // Stays as the answer unless a row is found; a stored empty text is a row and so wins over the
    // default.
    std::string result(defaultValue);
    StateDatabase::Shared()->Read([&](sqlite3* db) {
        SqlStatement select(db, "SELECT value FROM preferences WHERE key = ?1");
        select.Bind(1, key);
        if (select.Step())
            result = select.Text(0);
    });
    return result;
}

void Preferences::Set(std::string_view key, std::string_view value) {
    StateDatabase::Shared()->Write([&](sqlite3* db) {
        // Setting a key twice, to "1" and then "2", leaves one row holding "2"; excluded.value is
        // the newly offered value.
        SqlStatement upsert(db, "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        upsert.Bind(1, key).Bind(2, value).Execute();
    });
}

void Preferences::Clear() {
    StateDatabase::Shared()->Write([](sqlite3* db) { SqlStatement(db, "DELETE FROM preferences").Execute(); });
}

} // namespace Platform::Storage
