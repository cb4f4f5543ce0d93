#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform::Storage {

// One prepared statement. Values only ever enter through Bind: no SQL text is built from data.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, std::string_view sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Parameters are numbered from 1, as in the SQL text (?1, ?2, ...).
    SqlStatement& Bind(int index, std::string_view text);
    SqlStatement& Bind(int index, std::int64_t number);
    SqlStatement& Bind(int index, double number);

    // Advances to the next row: true while there is one, false when the statement is done.
    bool Step();
    // Runs a statement that returns no rows.
    void Execute();
    // Makes the statement ready to run again with new parameters.
    void Reset();

    // Columns are numbered from 0.
    enum class ColumnType { Integer, Real, Text, Blob, Null };
    [[nodiscard]] ColumnType TypeOf(int column) const;
    [[nodiscard]] std::string Text(int column) const;
    [[nodiscard]] std::int64_t Integer(int column) const;
    [[nodiscard]] double Real(int column) const;

private:
    [[noreturn]] void Fail(const char* what) const;

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Runs SQL text without parameters (schema and pragmas only).
void ExecuteSql(sqlite3* db, const char* sql);

} // namespace Platform::Storage
