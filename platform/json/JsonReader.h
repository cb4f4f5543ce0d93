#pragma once

#include "platform/json/FieldTable.h"
#include "platform/json/JsonException.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace Platform::Json {

// Reading records from JSON text. Each member goes to the field of the same name; a missing member leaves
// the field's initial value; unknown members (and read-only fields) are skipped, though still checked to be
// well-formed JSON; null gives an absent text, record or list. Anything else that does not fit throws
// JsonException, and no record is handed back half-filled.

namespace detail {
// The quick reader: false (or GaveUp) when it did not read the text, leaving its target partly filled; the
// full reader below then reads the text into a fresh target and reports what is wrong with it exactly.
bool QuickReadRecord(std::string_view json, void* record, const FieldTable& table);
enum class QuickResult { Record, Null, GaveUp };
QuickResult QuickReadOptionalRecord(std::string_view json, void* record, const FieldTable& table);
bool QuickReadRecordList(std::string_view json, void* list, const FieldTable& table, void* (*append)(void* list),
                         void (*reserve)(void* list, std::size_t count));

void ReadRecord(std::string_view json, void* record, const FieldTable& table);
// False when the text is the JSON null.
bool ReadOptionalRecord(std::string_view json, void* record, const FieldTable& table);
void ReadRecordList(std::string_view json, void* list, const FieldTable& table, void* (*append)(void* list),
                    void (*reserve)(void* list, std::size_t count));

template <class R>
void* AppendTo(void* list) {
    return &static_cast<std::vector<R>*>(list)->emplace_back();
}

template <class R>
void ReserveIn(void* list, std::size_t count) {
    static_cast<std::vector<R>*>(list)->reserve(count);
}
} // namespace detail

// One JSON object.
template <HasFieldTable R>
R Read(std::string_view json) {
    if (R record; detail::QuickReadRecord(json, &record, TableOf<R>()))
        return record;
    R record;
    detail::ReadRecord(json, &record, TableOf<R>());
    return record;
}

// One JSON object, or nothing for the JSON null.
template <HasFieldTable R>
std::optional<R> ReadOptional(std::string_view json) {
    {
        R record;
        switch (detail::QuickReadOptionalRecord(json, &record, TableOf<R>())) {
        case detail::QuickResult::Record: return record;
        case detail::QuickResult::Null: return std::nullopt;
        case detail::QuickResult::GaveUp: break;
        }
    }
    R record;
    if (!detail::ReadOptionalRecord(json, &record, TableOf<R>()))
        return std::nullopt;
    return record;
}

// A JSON array of objects.
template <HasFieldTable R>
std::vector<R> ReadList(std::string_view json) {
    {
        std::vector<R> list;
        if (detail::QuickReadRecordList(json, &list, TableOf<R>(), &detail::AppendTo<R>, &detail::ReserveIn<R>))
            return list;
    }
    std::vector<R> list;
    detail::ReadRecordList(json, &list, TableOf<R>(), &detail::AppendTo<R>, &detail::ReserveIn<R>);
    return list;
}

// The JSON text true or false.
bool ReadBool(std::string_view json);

} // namespace Platform::Json
