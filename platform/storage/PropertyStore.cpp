#include "platform/storage/PropertyStore.h"

#include "platform/core/Log.h"
#include "platform/storage/Sql.h"
#include "platform/storage/StateDatabase.h"

#include <cmath>
#include <limits>
#include <optional>

namespace Platform::Storage {
namespace {

// Type tags of the stored rows. Stored files depend on these texts: never change one.
constexpr std::string_view TextTag = "text";
constexpr std::string_view IntegerTag = "integer";
constexpr std::string_view BooleanTag = "boolean";
constexpr std::string_view RealTag = "real";
// SQLite turns a NaN into NULL, which the value column refuses; a NaN is kept as this text under RealTag.
constexpr std::string_view NotANumberText = "NaN";

void BindValue(SqlStatement& statement, const PropertyValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                statement.Bind(2, std::string_view(TextTag)).Bind(3, std::string_view(v));
            else if constexpr (std::is_same_v<T, std::int64_t>)
                statement.Bind(2, std::string_view(IntegerTag)).Bind(3, v);
            else if constexpr (std::is_same_v<T, bool>)
                statement.Bind(2, std::string_view(BooleanTag)).Bind(3, std::int64_t{v ? 1 : 0});
            else if (std::isnan(v))
                statement.Bind(2, std::string_view(RealTag)).Bind(3, NotANumberText);
            else
                statement.Bind(2, std::string_view(RealTag)).Bind(3, v);
        },
        value);
}

std::optional<PropertyValue> ReadValue(const SqlStatement& row, std::string_view tag) {
    using Column = SqlStatement::ColumnType;
    auto type = row.TypeOf(2);
    if (tag == TextTag && type == Column::Text)
        return PropertyValue(row.Text(2));
    if (tag == IntegerTag && type == Column::Integer)
        return PropertyValue(row.Integer(2));
    if (tag == BooleanTag && type == Column::Integer)
        return PropertyValue(row.Integer(2) != 0);
    if (tag == RealTag && (type == Column::Real || type == Column::Integer))
        return PropertyValue(row.Real(2));
    if (tag == RealTag && type == Column::Text && row.Text(2) == NotANumberText)
        return PropertyValue(std::numeric_limits<double>::quiet_NaN());
    return std::nullopt;
}

} // namespace

PropertyStore::PropertyStore(std::shared_ptr<StateDatabase> database) : database_(std::move(database)) {}

std::shared_ptr<StateDatabase> PropertyStore::Database() const {
    return database_ ? database_ : StateDatabase::Shared();
}

PropertyMap PropertyStore::Load() const {
    PropertyMap properties;
    Database()->Read([&](sqlite3* db) {
        SqlStatement select(db, "SELECT key, type, value FROM properties");
        while (select.Step()) {
            auto key = select.Text(0);
            auto tag = select.Text(1);
            if (auto value = ReadValue(select, tag)) {
                properties.emplace(std::move(key), std::move(*value));
                continue;
            }
            // A row this version cannot read must not keep the app from starting: it is left out (and the
            // next save drops it). Only the key and the tag are named: the value may be a secret.
            Log::WriteLine("application property '" + key + "' has unreadable type '" + tag + "'; skipped");
        }
    });
    return properties;
}

void PropertyStore::Save(const PropertyMap& properties) {
    Database()->Write([&](sqlite3* db) {
        SqlStatement(db, "DELETE FROM properties").Execute();
        SqlStatement insert(db, "INSERT INTO properties (key, type, value) VALUES (?1, ?2, ?3)");
        for (const auto& [key, value] : properties) {
            insert.Bind(1, std::string_view(key));
            BindValue(insert, value);
            insert.Execute();
            insert.Reset();
        }
    });
}

} // namespace Platform::Storage
