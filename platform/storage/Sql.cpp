/*
 * Wraps SQLite's prepared statements so that failures become StorageError and the statement is
 * freed with its object. A caller binds parameters, steps through the rows and reads columns of
 * the current row; Reset allows another run. The connection is borrowed and must outlive the
 * statement.
 */
#include "platform/storage/Sql.h"

#include "platform/storage/StorageError.h"

#include <sqlite3.h>

namespace Platform::Storage {

SqlStatement::SqlStatement(sqlite3* db, std::string_view sql) : db_(db) {
    // The length is passed, so the text needs no terminating zero. On failure SQLite leaves
    // statement_ null, so the throwing constructor leaks nothing.
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK)
        Fail("prepare");
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(statement_);
}

void SqlStatement::Fail(const char* what) const {
    // sqlite3_errmsg describes the failure without the bound values, so the message is safe to log.
    throw StorageError(std::string("state database: cannot ") + what + ": " + sqlite3_errmsg(db_));
}

SqlStatement& SqlStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go as soon as this
    // returns.
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT)
        != SQLITE_OK)
        Fail("bind a parameter");
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, std::int64_t number) {
    if (sqlite3_bind_int64(statement_, index, number) != SQLITE_OK)
        Fail("bind a parameter");
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, double number) {
    if (sqlite3_bind_double(statement_, index, number) != SQLITE_OK)
        Fail("bind a parameter");
    return *this;
}

bool SqlStatement::Step() {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // Fail never returns, so this path needs no return value.
    Fail("run a statement");
}

void SqlStatement::Execute() {
    // Steps until the statement is done; rows, if there are any, are discarded.
    while (Step()) {
    }
}

void SqlStatement::Reset() {
    sqlite3_reset(statement_);
    // sqlite3_reset keeps the bound values, so they are cleared separately; a parameter not bound
    // again is then NULL.
    sqlite3_clear_bindings(statement_);
}

// Ask for the type before reading the value: a converting read such as Text on a number leaves the
// reported type undefined.
SqlStatement::ColumnType SqlStatement::TypeOf(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
        return ColumnType::Integer;
    case SQLITE_FLOAT:
        return ColumnType::Real;
    case SQLITE_TEXT:
        return ColumnType::Text;
    case SQLITE_BLOB:
        return ColumnType::Blob;
    default:
        return ColumnType::Null;
    }
}

std::string SqlStatement::Text(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    // Asked for after the text, so that it counts the bytes of the converted form. Using the size
    // also keeps zero bytes inside the text.
    int size = sqlite3_column_bytes(statement_, column);
    if (text == nullptr)
        return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

std::int64_t SqlStatement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqlStatement::Real(int column) const {
    return sqlite3_column_double(statement_, column);
}

void ExecuteSql(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocates the message, so it is copied before being freed; freeing a null pointer
        // does nothing.
        std::string text = message != nullptr ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StorageError("state database: " + text);
    }
}

} // namespace Platform::Storage
