#pragma once

// Checks that every record type of a contract library shares: its members and kinds in order, the values of
// a new record, and a round trip through JSON with every member set.

#include "platform/json/FieldTable.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace RecordChecks {

// "Id:I Name:T ..." with I integer, T text, B boolean, D date-time, M decimal, L list; "(r)" marks read-only.
std::string Describe(const Platform::Json::FieldTable& table);

// Every writable member gets a value that differs from a new record's, lists get two filled elements.
void FillEveryField(void* record, const Platform::Json::FieldTable& table, int seed);

// Every text, list and record absent, numbers 0, booleans false, date-times at their minimum; members named
// in exceptions are left to the caller.
void ExpectNewRecordValues(const void* record, const Platform::Json::FieldTable& table,
                           std::initializer_list<std::string_view> exceptions = {});

// Member names appear in the written text in declaration order.
void ExpectMembersInOrder(const std::string& json, const Platform::Json::FieldTable& table);

template <Platform::Json::HasFieldTable R>
void ExpectNew(std::initializer_list<std::string_view> exceptions = {}) {
    R record;
    ExpectNewRecordValues(&record, Platform::Json::TableOf<R>(), exceptions);
}

template <Platform::Json::HasFieldTable R>
void ExpectRoundTrip() {
    const auto& table = Platform::Json::TableOf<R>();
    R record;
    FillEveryField(&record, table, 1);
    std::string json = Platform::Json::Write(record);
    ExpectMembersInOrder(json, table);
    R back = Platform::Json::Read<R>(json);
    EXPECT_EQ(Platform::Json::Write(back), json) << table.RecordName();
    EXPECT_EQ(json.find("null"), std::string::npos) << table.RecordName() << ": every member was set";
}

} // namespace RecordChecks
