#include "platform/json/JsonReader.h"

#include "platform/core/Exceptions.h"

#include <simdjson.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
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

// Unknown members are checked by walking them; this bounds how deep hostile input can make that walk.
constexpr int MaxSkipDepth = 256;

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

bool IsJsonWhite(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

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

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

bool IsJsonNumber(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && text[i] == '-')
        ++i;
    if (i >= n || !IsDigit(text[i]))
        return false;
    if (text[i] == '0')
        ++i;
    else
        while (i < n && IsDigit(text[i]))
            ++i;
    if (i < n && text[i] == '.') {
        if (++i >= n || !IsDigit(text[i]))
            return false;
        while (i < n && IsDigit(text[i]))
            ++i;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (i >= n || !IsDigit(text[i]))
            return false;
        while (i < n && IsDigit(text[i]))
            ++i;
    }
    return i == n;
}

// The common case of a decimal, read without the general parser: -?(0|[1-9][0-9]*)(.[0-9]+)? with at most 19
// digits, which fit 64 bits and need no rounding. The general parser gives the same value and scale for
// these; false sends everything else to it.
bool TryReadShortDecimal(std::string_view token, Platform::Decimal& result) {
    constexpr std::size_t MaxDigits = 19;
    std::size_t i = 0;
    const std::size_t n = token.size();
    const bool negative = n > 0 && token[0] == '-';
    if (negative)
        ++i;
    if (i >= n || !IsDigit(token[i]) || n - i > MaxDigits + 1)
        return false;
    if (token[i] == '0' && i + 1 < n && IsDigit(token[i + 1]))
        return false;
    std::uint64_t mantissa = 0;
    std::size_t digits = 0;
    for (; i < n && IsDigit(token[i]); ++i, ++digits)
        mantissa = mantissa * 10 + static_cast<unsigned>(token[i] - '0');
    int scale = 0;
    if (i < n) {
        if (token[i] != '.' || ++i >= n)
            return false;
        for (; i < n && IsDigit(token[i]); ++i, ++digits, ++scale)
            mantissa = mantissa * 10 + static_cast<unsigned>(token[i] - '0');
        if (i != n || scale == 0)
            return false;
    }
    if (digits > MaxDigits)
        return false;
    result = Platform::Decimal::FromParts(mantissa, 0, negative, scale);
    return true;
}

enum class Converted { Ok, Malformed, OtherKind, OutOfRange };

// Both readers convert numbers here, so they accept the same tokens and give the same values.
Converted ConvertInt32(std::string_view token, std::int32_t& result) {
    if (!IsJsonNumber(token))
        return Converted::Malformed;
    std::size_t i = token[0] == '-' ? 1 : 0;
    std::int64_t magnitude = 0;
    for (; i < token.size(); ++i) {
        if (!IsDigit(token[i]))
            return Converted::OtherKind;
        magnitude = magnitude * 10 + (token[i] - '0');
        if (magnitude > std::int64_t{2147483648})
            return Converted::OutOfRange;
    }
    std::int64_t value = token[0] == '-' ? -magnitude : magnitude;
    if (value > std::int64_t{2147483647})
        return Converted::OutOfRange;
    result = static_cast<std::int32_t>(value);
    return Converted::Ok;
}

Converted ConvertDecimal(std::string_view token, Platform::Decimal& result) {
    if (TryReadShortDecimal(token, result))
        return Converted::Ok;
    try {
        result = Platform::Decimal::Parse(token);
        return Converted::Ok;
    } catch (const Platform::OverflowException&) {
        return Converted::OutOfRange;
    } catch (const Platform::FormatException&) {
        return Converted::Malformed;
    }
}

struct PathPart {
    std::string_view Name; // empty for an index
    std::size_t Index = 0;
};

// A plain member takes the value straight into its storage; a property gets it through its setter.
template <class T>
void Store(const Field& field, void* record, const T& value) {
    if (void* storage = field.Storage(record))
        *static_cast<T*>(storage) = value;
    else
        field.Set(record, value);
}

void StoreText(const Field& field, void* record, std::string_view text) {
    if (void* storage = field.Storage(record)) {
        auto& target = *static_cast<std::optional<std::string>*>(storage);
        if (target)
            target->assign(text); // keeps the buffer the text already has
        else
            target.emplace(text);
    } else {
        field.Set(record, std::string(text));
    }
}

void StoreAbsent(const Field& field, void* record) {
    if (field.Kind() == FieldKind::Text) {
        if (void* storage = field.Storage(record)) {
            static_cast<std::optional<std::string>*>(storage)->reset();
            return;
        }
    }
    field.Set(record, std::monostate());
}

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
    simdjson::dom::parser Dom;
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

// The quick reader. simdjson's DOM parser first checks the whole text (structure, strings and their escapes,
// UTF-8, numbers, literals, nothing after the value), which its SIMD kernels do much faster than walking it
// value by value; the text is then read by a plain scan that needs no checks of its own. Whatever that scan
// does not handle exactly as the full reader would (a value of the wrong type, a number a converter refuses,
// a \u escape, nesting beyond the full reader's limit, any exception) makes it give up: the caller then
// reads the text again with the full reader, which throws its own error or accepts it after all. So what is
// accepted, what each record holds and every error message stay the full reader's.
class QuickReader {
public:
    explicit QuickReader(std::string_view json) : at_(json.data()), end_(json.data() + json.size()) {}

    bool Object(void* record, const FieldTable& table, int depth) {
        if (depth > MaxSkipDepth)
            return false;
        const std::span<const Field> fields = table.Fields();
        std::size_t hint = 0;
        ++at_; // {
        SkipWhite();
        if (*at_ == '}') {
            ++at_;
            return true;
        }
        while (true) {
            // Members usually arrive in declaration order under names that need no unescaping: the raw key is
            // compared with the expected name first, and only another key is scanned and looked up.
            const Field* field = nullptr;
            if (hint < fields.size() && IsRawKey(fields[hint].Name())) {
                field = &fields[hint++];
                at_ += field->Name().size() + 2;
            } else {
                std::string_view key;
                if (!String(key))
                    return false;
                field = table.Find(key, hint);
            }
            SkipWhite();
            ++at_; // :
            SkipWhite();
            if (!field || field->IsReadOnly()) {
                if (!Skip(0))
                    return false;
            } else if (!Value(record, *field, depth)) {
                return false;
            }
            SkipWhite();
            if (*at_++ == '}')
                return true;
            SkipWhite(); // after ,
        }
    }

    // The elements of an array of records, each through append(target).
    template <class Append>
    bool Elements(void* target, const FieldTable& table, int depth, Append append) {
        ++at_; // [
        SkipWhite();
        if (*at_ == ']') {
            ++at_;
            return true;
        }
        while (true) {
            if (*at_ != '{' || !Object(append(target), table, depth + 1))
                return false;
            SkipWhite();
            if (*at_++ == ']')
                return true;
            SkipWhite();
        }
    }

    char Peek() {
        SkipWhite();
        return *at_;
    }

private:
    // Whether the string here is exactly name, quotes around it.
    bool IsRawKey(std::string_view name) const {
        return name.size() + 2 <= static_cast<std::size_t>(end_ - at_) && at_[name.size() + 1] == '"' &&
               std::memcmp(at_ + 1, name.data(), name.size()) == 0;
    }

    void SkipWhite() {
        while (IsJsonWhite(*at_))
            ++at_;
    }

    // Moves to the next quote or backslash, eight bytes at a time: the text is followed by the parser's
    // padding, so reading a few bytes past the closing quote stays inside the buffer.
    void ToQuoteOrBackslash() {
        constexpr std::uint64_t Ones = 0x0101010101010101;
        constexpr std::uint64_t Highs = 0x8080808080808080;
        static_assert(std::endian::native == std::endian::little, "the first byte found is the lowest");
        while (true) {
            std::uint64_t word;
            std::memcpy(&word, at_, sizeof word);
            const std::uint64_t quotes = word ^ (Ones * '"');
            const std::uint64_t backslashes = word ^ (Ones * '\\');
            const std::uint64_t found =
                ((quotes - Ones) & ~quotes & Highs) | ((backslashes - Ones) & ~backslashes & Highs);
            if (found) {
                at_ += std::countr_zero(found) / 8;
                return;
            }
            at_ += sizeof word;
        }
    }

    // A string at the opening quote; the text of one with escapes is built in a buffer reused until the next.
    bool String(std::string_view& text) {
        const char* start = ++at_;
        ToQuoteOrBackslash();
        if (*at_ == '"') {
            text = std::string_view(start, static_cast<std::size_t>(at_++ - start));
            return true;
        }
        unescaped_.assign(start, at_);
        while (*at_ != '"') {
            if (*at_ != '\\') {
                const char* run = at_;
                ToQuoteOrBackslash();
                unescaped_.append(run, at_);
                continue;
            }
            switch (at_[1]) {
            case '"': unescaped_ += '"'; break;
            case '\\': unescaped_ += '\\'; break;
            case '/': unescaped_ += '/'; break;
            case 'b': unescaped_ += '\b'; break;
            case 'f': unescaped_ += '\f'; break;
            case 'n': unescaped_ += '\n'; break;
            case 'r': unescaped_ += '\r'; break;
            case 't': unescaped_ += '\t'; break;
            default: return false; // \u: the full reader decodes it
            }
            at_ += 2;
        }
        ++at_;
        text = unescaped_;
        return true;
    }

    std::string_view Number() {
        const char* start = at_;
        while (IsDigit(*at_) || *at_ == '-' || *at_ == '+' || *at_ == '.' || *at_ == 'e' || *at_ == 'E')
            ++at_;
        return std::string_view(start, static_cast<std::size_t>(at_ - start));
    }

    bool Value(void* record, const Field& field, int depth) {
        const char first = *at_;
        switch (field.Kind()) {
        case FieldKind::Text: {
            if (first == 'n') {
                at_ += 4;
                StoreAbsent(field, record);
                return true;
            }
            std::string_view text;
            if (first != '"' || !String(text))
                return false;
            StoreText(field, record, text);
            return true;
        }
        case FieldKind::Int32: {
            std::int32_t value = 0;
            if ((first != '-' && !IsDigit(first)) || ConvertInt32(Number(), value) != Converted::Ok)
                return false;
            Store(field, record, value);
            return true;
        }
        case FieldKind::Bool:
            if (first != 't' && first != 'f')
                return false;
            at_ += first == 't' ? 4 : 5;
            Store(field, record, first == 't');
            return true;
        case FieldKind::Decimal: {
            Platform::Decimal value;
            if ((first != '-' && !IsDigit(first)) || ConvertDecimal(Number(), value) != Converted::Ok)
                return false;
            Store(field, record, value);
            return true;
        }
        case FieldKind::DateTime: {
            std::string_view text;
            Platform::DateTime value;
            if (first != '"' || !String(text) || !Platform::DateTime::TryParseIso8601(text, value))
                return false;
            Store(field, record, value);
            return true;
        }
        case FieldKind::Record:
            if (first == 'n') {
                at_ += 4;
                field.Set(record, std::monostate());
                return true;
            }
            return first == '{' && Object(field.EmplaceRecord(record), *field.ElementTable(), depth + 1);
        case FieldKind::RecordList:
            if (first == 'n') {
                at_ += 4;
                field.Set(record, std::monostate());
                return true;
            }
            if (first != '[')
                return false;
            field.BeginList(record);
            return Elements(record, *field.ElementTable(), depth + 1,
                            [&field](void* r) { return field.AppendElement(r); });
        }
        return false;
    }

    // A string nobody reads: only its end matters, the parser has checked its escapes.
    void SkipString() {
        ++at_;
        for (ToQuoteOrBackslash(); *at_ == '\\'; ToQuoteOrBackslash())
            at_ += 2;
        ++at_;
    }

    // A value nobody reads, nested no deeper than the full reader walks.
    bool Skip(int depth) {
        if (depth > MaxSkipDepth)
            return false;
        switch (*at_) {
        case '{':
            ++at_;
            SkipWhite();
            if (*at_ == '}') {
                ++at_;
                return true;
            }
            while (true) {
                SkipString();
                SkipWhite();
                ++at_; // :
                SkipWhite();
                if (!Skip(depth + 1))
                    return false;
                SkipWhite();
                if (*at_++ == '}')
                    return true;
                SkipWhite();
            }
        case '[':
            ++at_;
            SkipWhite();
            if (*at_ == ']') {
                ++at_;
                return true;
            }
            while (true) {
                if (!Skip(depth + 1))
                    return false;
                SkipWhite();
                if (*at_++ == ']')
                    return true;
                SkipWhite();
            }
        case '"': SkipString(); return true;
        case 't':
        case 'n': at_ += 4; return true;
        case 'f': at_ += 5; return true;
        default: Number(); return true;
        }
    }

    const char* at_;
    const char* end_;
    std::string unescaped_;
};

// The text checked by the DOM parser, or nothing when it finds a fault (the full reader then reports it).
// The checked text is the copy in the thread's buffer.
std::optional<std::string_view> Checked(std::string_view json, std::size_t* rootElements = nullptr) {
    auto& state = State();
    state.Buffer.resize(json.size() + simdjson::SIMDJSON_PADDING);
    if (!json.empty())
        std::memcpy(state.Buffer.data(), json.data(), json.size());
    std::memset(state.Buffer.data() + json.size(), 0, simdjson::SIMDJSON_PADDING);
    simdjson::dom::element root;
    if (state.Dom.parse(state.Buffer.data(), json.size(), false).get(root))
        return std::nullopt;
    if (rootElements) {
        simdjson::dom::array array;
        *rootElements = root.get_array().get(array) ? 0 : array.size();
    }
    return std::string_view(state.Buffer.data(), json.size());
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

bool QuickReadRecord(std::string_view json, void* record, const FieldTable& table) {
    try {
        auto text = Checked(json);
        if (!text)
            return false;
        QuickReader reader(*text);
        return reader.Peek() == '{' && reader.Object(record, table, 0);
    } catch (...) {
        return false;
    }
}

QuickResult QuickReadOptionalRecord(std::string_view json, void* record, const FieldTable& table) {
    try {
        auto text = Checked(json);
        if (!text)
            return QuickResult::GaveUp;
        QuickReader reader(*text);
        const char first = reader.Peek();
        if (first == 'n')
            return QuickResult::Null;
        return first == '{' && reader.Object(record, table, 0) ? QuickResult::Record : QuickResult::GaveUp;
    } catch (...) {
        return QuickResult::GaveUp;
    }
}

bool QuickReadRecordList(std::string_view json, void* list, const FieldTable& table, void* (*append)(void* list),
                         void (*reserve)(void* list, std::size_t count)) {
    try {
        std::size_t count = 0;
        auto text = Checked(json, &count);
        if (!text)
            return false;
        QuickReader reader(*text);
        if (reader.Peek() != '[')
            return false;
        reserve(list, count);
        return reader.Elements(list, table, 0, append);
    } catch (...) {
        return false;
    }
}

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
