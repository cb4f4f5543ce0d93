/*
 * Describes, fills and checks records through their field tables, reaching the record itself
 * through an untyped pointer. The caller must therefore pass the table that belongs to that
 * record, as nothing here can verify the match. The three switches handle the same seven kinds and
 * have no default branch, so a new kind has to be added to each.
 */
#include "RecordChecks.h"

#include "platform/core/Culture.h"

#include <variant>

namespace RecordChecks {

using namespace Platform::Json;

std::string Describe(const FieldTable& table) {
    std::string text;
    for (const auto& field : table.Fields()) {
        if (!text.empty())
            text += ' ';
        text += field.Name();
        text += ':';
        // A kind without a case would leave its letter out, giving for example "Value:" with
        // nothing behind it.
        switch (field.Kind()) {
        case FieldKind::Text: text += 'T'; break;
        case FieldKind::Int32: text += 'I'; break;
        case FieldKind::Bool: text += 'B'; break;
        case FieldKind::Decimal: text += 'M'; break;
        case FieldKind::DateTime: text += 'D'; break;
        case FieldKind::Record: text += 'R'; break;
        case FieldKind::RecordList: text += 'L'; break;
        }
        if (field.IsReadOnly())
            text += "(r)";
    }
    return text;
}

void FillEveryField(void* record, const FieldTable& table, int seed) {
    int index = 0;
    for (const auto& field : table.Fields()) {
        // Counted before read-only fields are skipped, so a value depends on the field's place in
        // the table.
        ++index;
        if (field.IsReadOnly())
            continue;
        // The third field under seed 1 gets 103, which then seeds its nested records, whose fields
        // start at 10301. Values stay distinct while a table has fewer than 100 fields.
        int n = seed * 100 + index;
        switch (field.Kind()) {
        case FieldKind::Text:
            // Quotes, a two-byte UTF-8 character and a line break make the text pass through JSON
            // escaping.
            field.Set(record, std::string(field.Name()) + " \"" + std::to_string(n) + "\" \xC3\xA4\n");
            break;
        // The product must fit in an int, so n may not exceed 2,147,483.
        case FieldKind::Int32: field.Set(record, std::int32_t{-1000 * n - 7}); break;
        case FieldKind::Bool: field.Set(record, true); break;
        case FieldKind::Decimal:
            field.Set(record, Platform::Decimal::Parse("-" + std::to_string(n) + ".4500000000000000000000000001"));
            break;
        case FieldKind::DateTime:
            // A leap day with a fraction of a few ticks: 103 ticks are written as .0000103, so
            // losing precision would show.
            field.Set(record, Platform::DateTime(2024, 2, 29, 23, 59, 58).AddTicks(n));
            break;
        case FieldKind::Record: FillEveryField(field.EmplaceRecord(record), *field.ElementTable(), n); break;
        case FieldKind::RecordList:
            // Starts the list before elements are added. The first element is filled before the
            // second is appended, so no element pointer is used after the list grows, and the two
            // seeds make the elements differ.
            field.BeginList(record);
            FillEveryField(field.AppendElement(record), *field.ElementTable(), n);
            FillEveryField(field.AppendElement(record), *field.ElementTable(), n + 1);
            break;
        }
    }
}

void ExpectNewRecordValues(const void* record, const FieldTable& table,
                           std::initializer_list<std::string_view> exceptions) {
    for (const auto& field : table.Fields()) {
        bool excepted = false;
        for (auto name : exceptions)
            excepted = excepted || name == field.Name();
        if (excepted)
            continue;
        // Get returns a variant; if its content does not fit the field's kind, std::get throws and
        // the test fails.
        FieldValue value = field.Get(record);
        switch (field.Kind()) {
        case FieldKind::Text:
        case FieldKind::Record:
        case FieldKind::RecordList:
            EXPECT_TRUE(std::holds_alternative<std::monostate>(value)) << table.RecordName() << '.' << field.Name();
            break;
        case FieldKind::Int32: EXPECT_EQ(std::get<std::int32_t>(value), 0) << field.Name(); break;
        case FieldKind::Bool: EXPECT_FALSE(std::get<bool>(value)) << field.Name(); break;
        case FieldKind::Decimal:
            // Compared as text, since equality would also accept a zero with decimals such as
            // 0.00.
            EXPECT_EQ(std::get<Platform::Decimal>(value).ToString(Platform::Culture::Invariant()), "0")
                << field.Name();
            break;
        case FieldKind::DateTime:
            EXPECT_EQ(std::get<Platform::DateTime>(value), Platform::DateTime::MinValue()) << field.Name();
            break;
        }
    }
}

void ExpectMembersInOrder(const std::string& json, const FieldTable& table) {
    std::size_t position = 0;
    for (const auto& field : table.Fields()) {
        // The quotes and colon keep a short name from matching inside a longer one.
        std::string key = "\"" + std::string(field.Name()) + "\":";
        std::size_t found = json.find(key, position);
        // Leaves this function at the first gap, because the next search would otherwise start
        // from a meaningless position. The caller carries on.
        ASSERT_NE(found, std::string::npos) << table.RecordName() << '.' << field.Name() << " missing or out of order";
        position = found + key.size();
    }
}

} // namespace RecordChecks
