#include "platform/json/JsonReader.h"

#include "platform/core/Exceptions.h"
#include "platform/json/ReadSupport.h"

#include <simdjson.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace Platform::Json {

JsonException::JsonException(std::string record, std::string member, std::string path, std::string reason)
    : std::runtime_error((member.empty() ? record : record + "." + member) + ": " + reason + " (at " + path + ")"),
      record_(std::move(record)), member_(std::move(member)), path_(std::move(path)), reason_(std::move(reason)) {}

namespace detail {
namespace {

namespace od = simdjson::ondemand;

std::string_view TypeName(od::json_type type) {
    switch (type) {
    case od::json_type::array: return "an array";
    case od::json_type::object: return "an object";
    case od::json_type::number: return "a number";
    case od::json_type::string: return "a string";
    case od::json_type::boolean: return "a boolean";
    case od::json_type::null: return "null";
    }
    return "a value";
}

// A piece of the input quoted in a message: short, and printable whatever the input held.
std::string Quote(std::string_view text) {
    constexpr std::size_t MaxShown = 40;
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < MaxShown; ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        out += ch < 0x20 || ch == 0x7F ? '?' : static_cast<char>(ch);
    }
    if (text.size() > MaxShown)
        out += "...";
    return out + "'";
}

std::string_view TrimToken(std::string_view token) {
    while (!token.empty() && IsJsonWhite(token.back()))
        token.remove_suffix(1);
    return token;
}

std::string_view TrimJson(std::string_view text) {
    while (!text.empty() && IsJsonWhite(text.front()))
        text.remove_prefix(1);
    return TrimToken(text);
}

struct PathPart {
    std::string_view Name; // empty for an index
    std::size_t Index = 0;
};


// Follows where the reader is, so an error can say which record, member and element it was in.
class Reader {
public:
    [[noreturn]] void Fail(const FieldTable& table, const Field* field, std::string reason) const {
        std::string path = "$";
        for (const auto& part : path_) {
            if (part.Name.empty()) {
                path += '[';
                path += std::to_string(part.Index);
                path += ']';
            } else {
                path += '.';
                path += part.Name;
            }
        }
        throw JsonException(std::string(table.RecordName()), field ? std::string(field->Name()) : std::string(),
                            std::move(path), std::move(reason));
    }

    [[noreturn]] void FailJson(const FieldTable& table, const Field* field, simdjson::error_code error) const {
        Fail(table, field, std::string("malformed or truncated JSON (") + simdjson::error_message(error) + ")");
    }

    template <class T>
    T Check(simdjson::simdjson_result<T>&& result, const FieldTable& table, const Field* field) const {
        T value;
        if (auto error = std::move(result).get(value))
            FailJson(table, field, error);
        return value;
    }

    od::json_type TypeOf(od::value& value, const FieldTable& table, const Field* field) const {
        return Check(value.type(), table, field);
    }

    void ReadFields(od::object& object, void* record, const FieldTable& table) {
        const std::span<const Field> fields = table.Fields();
        std::size_t hint = 0;
        for (auto entry : object) {
            od::field member = Check(std::move(entry), table, nullptr);
            // Members usually arrive in declaration order under names that need no unescaping: the raw key is
            // compared with the expected name first, and only another key is unescaped and looked up.
            const Field* field = nullptr;
            std::string_view key;
            if (hint < fields.size() && member.key().unsafe_is_equal(fields[hint].Name())) {
                field = &fields[hint++];
                key = field->Name();
            } else {
                key = Check(member.unescaped_key(), table, nullptr);
                field = table.Find(key, hint);
            }
            od::value value = member.value();
            if (!field || field->IsReadOnly()) {
                path_.push_back({key.empty() ? std::string_view("\"\"") : key, 0});
                Skip(value, table, nullptr, 0);
                path_.pop_back();
                continue;
            }
            path_.push_back({field->Name(), 0});
            ReadField(value, record, table, *field);
            path_.pop_back();
        }
    }

    void ReadRecordValue(od::value& value, void* record, const FieldTable& table, const Field* owner,
                         const FieldTable& ownerTable) {
        od::json_type type = TypeOf(value, ownerTable, owner);
        if (type != od::json_type::object)
            Fail(ownerTable, owner, "expected an object, found " + std::string(TypeName(type)));
        od::object object = Check(value.get_object(), ownerTable, owner);
        ReadFields(object, record, table);
    }

    // Appends each element through append(target): a field's list, or a top-level vector. Errors in an
    // element's own shape are the owner's (a record's list member) or, at the top level, the element type's.
    template <class Append>
    void ReadElements(od::array& array, void* target, const FieldTable& table, const Field* owner,
                      const FieldTable& ownerTable, Append append) {
        std::size_t index = 0;
        for (auto entry : array) {
            od::value element = Check(std::move(entry), ownerTable, owner);
            path_.push_back({{}, index++});
            ReadRecordValue(element, append(target), table, owner, ownerTable);
            path_.pop_back();
        }
    }

    void ReadField(od::value& value, void* record, const FieldTable& table, const Field& field) {
        od::json_type type = TypeOf(value, table, &field);
        auto wrongType = [&](std::string_view expected) {
            Fail(table, &field, "expected " + std::string(expected) + ", found " + std::string(TypeName(type)));
        };
        switch (field.Kind()) {
        case FieldKind::Text:
            if (type == od::json_type::null) {
                ExpectNull(value, table, &field);
                StoreAbsent(field, record);
            } else if (type == od::json_type::string) {
                StoreText(field, record, Check(value.get_string(), table, &field));
            } else {
                wrongType("a string or null");
            }
            return;
        case FieldKind::Int32:
            if (type != od::json_type::number)
                wrongType("a number");
            Store(field, record, ReadInt32(value, table, field));
            return;
        case FieldKind::Bool:
            if (type != od::json_type::boolean)
                wrongType("true or false");
            Store(field, record, Check(value.get_bool(), table, &field));
            return;
        case FieldKind::Decimal:
            if (type != od::json_type::number)
                wrongType("a number");
            Store(field, record, ReadDecimal(value, table, field));
            return;
        case FieldKind::DateTime: {
            if (type != od::json_type::string)
                wrongType("a date-time string");
            std::string_view text = Check(value.get_string(), table, &field);
            Platform::DateTime dateTime;
            if (!Platform::DateTime::TryParseIso8601(text, dateTime))
                Fail(table, &field, "not an ISO 8601 date-time: " + Quote(text));
            Store(field, record, dateTime);
            return;
        }
        case FieldKind::Record:
            if (type == od::json_type::null) {
                ExpectNull(value, table, &field);
                field.Set(record, std::monostate());
                return;
            }
            ReadRecordValue(value, field.EmplaceRecord(record), *field.ElementTable(), &field, table);
            return;
        case FieldKind::RecordList: {
            if (type == od::json_type::null) {
                ExpectNull(value, table, &field);
                field.Set(record, std::monostate());
                return;
            }
            if (type != od::json_type::array)
                wrongType("an array or null");
            od::array array = Check(value.get_array(), table, &field);
            field.BeginList(record);
            ReadElements(array, record, *field.ElementTable(), &field, table,
                         [&field](void* r) { return field.AppendElement(r); });
            return;
        }
        }
    }

    void ExpectNull(od::value& value, const FieldTable& table, const Field* field) {
        if (!Check(value.is_null(), table, field))
            Fail(table, field, "malformed JSON (not null: " + Quote(TrimToken(value.raw_json_token())) + ")");
    }

    std::int32_t ReadInt32(od::value& value, const FieldTable& table, const Field& field) {
        // The raw token, checked here: it is neither trimmed nor validated by the parser.
        std::string_view token = TrimToken(value.raw_json_token());
        std::int32_t result = 0;
        switch (ConvertInt32(token, result)) {
        case Converted::Ok: return result;
        case Converted::Malformed: Fail(table, &field, "malformed number " + Quote(token));
        case Converted::OtherKind: Fail(table, &field, "expected a 32-bit integer, found " + Quote(token));
        case Converted::OutOfRange:
            Fail(table, &field, "number out of range for a 32-bit integer: " + Quote(token));
        }
        return result;
    }

    Platform::Decimal ReadDecimal(od::value& value, const FieldTable& table, const Field& field) {
        std::string_view token = TrimToken(value.raw_json_token());
        Platform::Decimal result;
        switch (ConvertDecimal(token, result)) {
        case Converted::OutOfRange: Fail(table, &field, "number out of range for a decimal: " + Quote(token));
        case Converted::Ok: break;
        default: Fail(table, &field, "malformed number " + Quote(token));
        }
        return result;
    }

    // Walks a value nobody reads, so malformed text inside it is still an error.
    void Skip(od::value& value, const FieldTable& table, const Field* field, int depth) {
        if (depth > MaxSkipDepth)
            Fail(table, field, "JSON nested too deeply");
        switch (TypeOf(value, table, field)) {
        case od::json_type::object: {
            od::object object = Check(value.get_object(), table, field);
            for (auto entry : object) {
                od::field member = Check(std::move(entry), table, field);
                Check(member.unescaped_key(), table, field);
                od::value inner = member.value();
                Skip(inner, table, field, depth + 1);
            }
            return;
        }
        case od::json_type::array: {
            od::array array = Check(value.get_array(), table, field);
            for (auto entry : array) {
                od::value inner = Check(std::move(entry), table, field);
                Skip(inner, table, field, depth + 1);
            }
            return;
        }
        case od::json_type::string: Check(value.get_string(), table, field); return;
        case od::json_type::number: {
            std::string_view token = TrimToken(value.raw_json_token());
            if (!IsJsonNumber(token))
                Fail(table, field, "malformed number " + Quote(token));
            return;
        }
        case od::json_type::boolean: Check(value.get_bool(), table, field); return;
        case od::json_type::null: ExpectNull(value, table, field); return;
        }
    }

private:
    std::vector<PathPart> path_;
};

// One parser and one padded copy of the input per thread, reused: allocating them is most of the cost of
// reading a small body.
struct ThreadState {
    od::parser Parser;
    std::vector<char> Buffer;
};

ThreadState& State() {
    thread_local ThreadState state;
    return state;
}

od::document Open(std::string_view json, const FieldTable& table, Reader& reader) {
    auto& state = State();
    state.Buffer.resize(json.size() + simdjson::SIMDJSON_PADDING);
    if (!json.empty())
        std::memcpy(state.Buffer.data(), json.data(), json.size());
    std::memset(state.Buffer.data() + json.size(), 0, simdjson::SIMDJSON_PADDING);
    simdjson::padded_string_view input(state.Buffer.data(), json.size(), state.Buffer.size());
    od::document document;
    if (auto error = state.Parser.iterate(input).get(document))
        reader.FailJson(table, nullptr, error);
    return document;
}


od::json_type RootType(od::document& document, const FieldTable& table, Reader& reader) {
    return reader.Check(document.type(), table, nullptr);
}

void ExpectEnd(od::document& document, const FieldTable& table, Reader& reader) {
    const char* location = nullptr;
    auto error = document.current_location().get(location);
    if (error == simdjson::OUT_OF_BOUNDS)
        return;
    if (error)
        reader.FailJson(table, nullptr, error);
    reader.Fail(table, nullptr, "unexpected text after the JSON value: " + Quote(location));
}

void ReadRootObject(od::document& document, void* record, const FieldTable& table, Reader& reader) {
    od::object object = reader.Check(document.get_object(), table, nullptr);
    reader.ReadFields(object, record, table);
    ExpectEnd(document, table, reader);
}

// A record type that names the top level of a boolean body in messages.
const FieldTable& BooleanTable() {
    struct Boolean {};
    static const FieldTable table("Boolean", Tag<Boolean>{}, {});
    return table;
}

} // namespace

void ReadRecord(std::string_view json, void* record, const FieldTable& table) {
    Reader reader;
    od::document document = Open(json, table, reader);
    od::json_type type = RootType(document, table, reader);
    if (type != od::json_type::object)
        reader.Fail(table, nullptr, "expected an object, found " + std::string(TypeName(type)));
    ReadRootObject(document, record, table, reader);
}

bool ReadOptionalRecord(std::string_view json, void* record, const FieldTable& table) {
    Reader reader;
    od::document document = Open(json, table, reader);
    od::json_type type = RootType(document, table, reader);
    if (type == od::json_type::null) {
        // Checked on the text itself: the parser's own check of a null at the top level fails when white
        // space follows it.
        if (TrimJson(json) != "null")
            reader.Fail(table, nullptr, "malformed JSON (not null: " + Quote(TrimJson(json)) + ")");
        return false;
    }
    if (type != od::json_type::object)
        reader.Fail(table, nullptr, "expected an object or null, found " + std::string(TypeName(type)));
    ReadRootObject(document, record, table, reader);
    return true;
}

void ReadRecordList(std::string_view json, void* list, const FieldTable& table, void* (*append)(void* list),
                    void (*reserve)(void* list, std::size_t count)) {
    // A long list grows by moving every record it already holds; a first pass that only counts the elements
    // lets it take its room once. Malformed text can fail that count: the text is then read again without
    // it, so the error is reported where reading meets it, as always.
    for (bool count : {true, false}) {
        Reader reader;
        od::document document = Open(json, table, reader);
        od::json_type type = RootType(document, table, reader);
        if (type != od::json_type::array)
            reader.Fail(table, nullptr, "expected an array, found " + std::string(TypeName(type)));
        od::array array = reader.Check(document.get_array(), table, nullptr);
        if (count) {
            std::size_t elements = 0;
            if (array.count_elements().get(elements))
                continue;
            reserve(list, elements);
        }
        reader.ReadElements(array, list, table, nullptr, table, append);
        ExpectEnd(document, table, reader);
        return;
    }
}

} // namespace detail

bool ReadBool(std::string_view json) {
    const FieldTable& table = detail::BooleanTable();
    detail::Reader reader;
    auto document = detail::Open(json, table, reader);
    auto type = detail::RootType(document, table, reader);
    if (type != simdjson::ondemand::json_type::boolean)
        reader.Fail(table, nullptr, "expected true or false, found " + std::string(detail::TypeName(type)));
    bool value = reader.Check(document.get_bool(), table, nullptr);
    detail::ExpectEnd(document, table, reader);
    return value;
}

} // namespace Platform::Json
