#include "platform/json/JsonReader.h"

#include "platform/core/Exceptions.h"

#include <simdjson.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <optional>
#include <span>
#include <string>
#include <type_traits>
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

void MakeShortDecimal(std::uint64_t mantissa, bool negative, int scale, Platform::Decimal& result) {
    // Copied whole: an assignment copies only the bytes the members take, through the stack, and reading
    // those back as one word spans two stores the processor cannot forward, which cost as much as the rest.
    static_assert(std::is_trivially_copyable_v<Platform::Decimal>);
    const Platform::Decimal value = Platform::Decimal::FromParts(mantissa, 0, negative, scale);
    std::memcpy(&result, &value, sizeof value);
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
    MakeShortDecimal(mantissa, negative, scale, result);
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

// The quick reader: one plain pass over the text through the same field tables and converters, with no parser
// underneath. It checks what it passes over as the parser would (structure, literals, numbers, escapes, UTF-8
// and control characters in strings, nothing after the value) and gives up on whatever it does not handle
// exactly as the full reader would: malformed text, a value of the wrong type, a number a converter refuses,
// a \u escape of half a surrogate pair, nesting beyond the full reader's limit, any exception. The caller
// then reads the text again with the full reader, which throws its own error or accepts it after all. So what
// is accepted, what each record holds and every error message stay the full reader's.
//
// It reads the caller's text where it lies and never past its end, so it needs no padded copy.
class QuickReader {
public:
    explicit QuickReader(std::string_view json)
        : begin_(json.data()), at_(json.data()), end_(json.data() + json.size()) {}

    // An object, at its opening brace.
    bool Object(void* record, const FieldTable& table, int depth) {
        if (depth > MaxSkipDepth)
            return false;
        const std::span<const Field> fields = table.Fields();
        std::size_t hint = 0;
        ++at_; // {
        if (Next() == '}') {
            ++at_;
            return true;
        }
        while (true) {
            // Members usually arrive in declaration order under names that need no unescaping: the raw key is
            // compared with the expected name first, and only another key is scanned and looked up.
            const Field* field = nullptr;
            if (hint < fields.size() && IsRawKey(fields[hint])) {
                field = &fields[hint++];
                at_ += field->Name().size() + 2;
            } else {
                std::string_view key;
                if (Current() != '"' || !String(key))
                    return false;
                field = table.Find(key, hint);
            }
            if (!Pass(':'))
                return false;
            if (!field || field->IsReadOnly()) {
                if (!Skip(0))
                    return false;
            } else if (!Value(record, *field, depth)) {
                return false;
            }
            if (bool closed = false; !More('}', closed))
                return closed;
        }
    }

    // The elements of an array of records, at its opening bracket, each through append(target).
    template <class Append>
    bool Elements(void* target, const FieldTable& table, int depth, Append append) {
        ++at_; // [
        if (Next() == ']') {
            ++at_;
            return true;
        }
        while (true) {
            if (Current() != '{' || !Object(append(target), table, depth + 1))
                return false;
            if (bool closed = false; !More(']', closed))
                return closed;
        }
    }

    // The first character of the next value, after white space; '\0' at the end of the text.
    char Next() {
        SkipWhite();
        return Current();
    }

    // Whether only white space is left.
    bool AtEnd() {
        SkipWhite();
        return at_ == end_;
    }

    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::memcmp(at_, word.data(), word.size()) != 0)
            return false;
        at_ += word.size();
        return true;
    }

    std::size_t Offset() const { return static_cast<std::size_t>(at_ - begin_); }
    std::size_t Left() const { return static_cast<std::size_t>(end_ - at_); }

private:
    char Current() const { return at_ < end_ ? *at_ : '\0'; }

    // Compact text has no white space at all: one comparison tells.
    void SkipWhite() {
        while (at_ < end_ && static_cast<unsigned char>(*at_) <= ' ' && IsJsonWhite(*at_))
            ++at_;
    }

    // Passes the character expected next, after any white space.
    bool Take(char expected) {
        if (at_ < end_ && *at_ == expected) {
            ++at_;
            return true;
        }
        SkipWhite();
        if (at_ < end_ && *at_ == expected) {
            ++at_;
            return true;
        }
        return false;
    }

    // Passes the character expected next and the white space around it: on compact text, one look.
    bool Pass(char expected) {
        if (Left() >= 2 && at_[0] == expected && static_cast<unsigned char>(at_[1]) > ' ') {
            ++at_;
            return true;
        }
        if (!Take(expected))
            return false;
        SkipWhite();
        return true;
    }

    // After a member or element: true past a comma and the white space after it; otherwise false, with closed
    // telling whether the closing character came instead (and was passed).
    bool More(char close, bool& closed) {
        if (Pass(','))
            return true;
        closed = Current() == close;
        if (closed)
            ++at_;
        return false;
    }

    // Whether the string here is exactly the field's name. False also when fewer than eight bytes are left,
    // which sends the key the longer way, to the same field.
    bool IsRawKey(const Field& field) const {
        const std::size_t length = field.Name().size() + 2;
        if (Left() < 8 || Left() < length)
            return false;
        std::uint64_t head;
        std::memcpy(&head, at_, sizeof head);
        if (length <= 8) {
            const std::uint64_t mask = length == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * length)) - 1;
            return (head & mask) == field.QuotedHead();
        }
        std::uint64_t tail;
        std::memcpy(&tail, at_ + length - 8, sizeof tail);
        return head == field.QuotedHead() && tail == field.QuotedTail() &&
               (length <= 16 || std::memcmp(at_ + 8, field.Name().data() + 7, length - 16) == 0);
    }

#if defined(__SSE2__)
    // The quotes, backslashes and control characters of sixteen bytes, one bit each.
    static unsigned SpecialBytes(__m128i block) {
        const __m128i lastControl = _mm_set1_epi8(0x1F);
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(block, lastControl), lastControl);
        const __m128i quotes = _mm_cmpeq_epi8(block, _mm_set1_epi8('"'));
        const __m128i backslashes = _mm_cmpeq_epi8(block, _mm_set1_epi8('\\'));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(quotes, backslashes), control)));
    }
#endif

    // Moves to the next quote, backslash or control character, eight bytes at a time while eight are left;
    // high collects the top bits of the bytes passed over, so a string of plain ASCII needs no UTF-8 check.
    // False at the end of the text.
    bool ToSpecial(std::uint64_t& high) {
        constexpr std::uint64_t Ones = 0x0101010101010101;
        constexpr std::uint64_t Highs = 0x8080808080808080;
        static_assert(std::endian::native == std::endian::little, "the first byte found is the lowest");
#if defined(__SSE2__)
        // Sixteen at a time where the processor has the instructions: most strings end in the first block.
        while (end_ - at_ >= 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at_));
            const unsigned found = SpecialBytes(block);
            const auto highs = static_cast<unsigned>(_mm_movemask_epi8(block));
            if (found) {
                high |= highs & ((found & (0 - found)) - 1);
                at_ += std::countr_zero(found);
                return true;
            }
            high |= highs;
            at_ += 16;
        }
#endif
        while (end_ - at_ >= 8) {
            std::uint64_t word;
            std::memcpy(&word, at_, sizeof word);
            const std::uint64_t quotes = word ^ (Ones * '"');
            const std::uint64_t backslashes = word ^ (Ones * '\\');
            // Each term marks its bytes (a zero byte, a byte below 0x20) exactly up to the first it finds, so
            // the lowest mark of all is the first special byte.
            const std::uint64_t found =
                ((quotes - Ones) & ~quotes) | ((backslashes - Ones) & ~backslashes) | ((word - Ones * 0x20) & ~word);
            const std::uint64_t marks = found & Highs;
            if (marks) {
                high |= word & Highs & ((marks & (0 - marks)) - 1);
                at_ += std::countr_zero(marks) / 8;
                return true;
            }
            high |= word & Highs;
            at_ += sizeof word;
        }
        for (; at_ < end_; ++at_) {
            const auto ch = static_cast<unsigned char>(*at_);
            if (ch == '"' || ch == '\\' || ch < 0x20)
                return true;
            high |= ch & 0x80;
        }
        return false;
    }

    // A string at its opening quote, checked as the parser checks one; the text of one with escapes is built
    // in a buffer reused until the next. False for anything malformed.
    [[gnu::always_inline]] bool String(std::string_view& text) {
        const char* start = ++at_;
#if defined(__SSE2__)
        // The usual string, short plain ASCII without escapes, read where it is used, without a call.
        if (end_ - at_ >= 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at_));
            const unsigned found = SpecialBytes(block);
            const auto highs = static_cast<unsigned>(_mm_movemask_epi8(block));
            if (found != 0 && (highs & ((found & (0 - found)) - 1)) == 0 && at_[std::countr_zero(found)] == '"') {
                at_ += std::countr_zero(found);
                text = std::string_view(start, static_cast<std::size_t>(at_++ - start));
                return true;
            }
        }
#endif
        return AnyString(start, text);
    }

    // The same for any string, from just after its opening quote.
    [[gnu::noinline]] bool AnyString(const char* start, std::string_view& text) {
        at_ = start;
        std::uint64_t high = 0;
        if (!ToSpecial(high))
            return false;
        if (*at_ == '"') {
            text = std::string_view(start, static_cast<std::size_t>(at_++ - start));
            return !high || simdjson::validate_utf8(text.data(), text.size());
        }
        unescaped_.assign(start, at_);
        while (*at_ != '"') {
            if (*at_ != '\\' || end_ - at_ < 2)
                return false; // a control character, or the text ends
            if (at_[1] == 'u') {
                if (!Unicode())
                    return false;
            } else {
                switch (at_[1]) {
                case '"': unescaped_ += '"'; break;
                case '\\': unescaped_ += '\\'; break;
                case '/': unescaped_ += '/'; break;
                case 'b': unescaped_ += '\b'; break;
                case 'f': unescaped_ += '\f'; break;
                case 'n': unescaped_ += '\n'; break;
                case 'r': unescaped_ += '\r'; break;
                case 't': unescaped_ += '\t'; break;
                default: return false;
                }
                at_ += 2;
            }
            const char* run = at_;
            if (!ToSpecial(high))
                return false;
            unescaped_.append(run, at_);
        }
        // The parser checks the UTF-8 of the raw text, escapes and all.
        if (high && !simdjson::validate_utf8(start, static_cast<std::size_t>(at_ - start)))
            return false;
        ++at_;
        text = unescaped_;
        return true;
    }

    // A \u escape, or a pair of them for a character beyond the first plane, appended as UTF-8. False for
    // anything but four hexadecimal digits and a whole pair: the full reader decides what those are.
    bool Unicode() {
        std::uint32_t code = 0;
        if (!Hex(at_, code))
            return false;
        at_ += 6;
        if (code >= 0xD800 && code <= 0xDFFF) {
            std::uint32_t low = 0;
            if (code >= 0xDC00 || end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u' || !Hex(at_, low) ||
                low < 0xDC00 || low > 0xDFFF)
                return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            at_ += 6;
        }
        if (code < 0x80) {
            unescaped_ += static_cast<char>(code);
        } else if (code < 0x800) {
            unescaped_ += static_cast<char>(0xC0 | (code >> 6));
            unescaped_ += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            unescaped_ += static_cast<char>(0xE0 | (code >> 12));
            unescaped_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            unescaped_ += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            unescaped_ += static_cast<char>(0xF0 | (code >> 18));
            unescaped_ += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            unescaped_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            unescaped_ += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    // The four hexadecimal digits of the \u escape at escape.
    bool Hex(const char* escape, std::uint32_t& code) const {
        if (end_ - escape < 6)
            return false;
        for (int i = 2; i < 6; ++i) {
            const char ch = escape[i];
            std::uint32_t digit = 0;
            if (IsDigit(ch))
                digit = static_cast<std::uint32_t>(ch - '0');
            else if (ch >= 'a' && ch <= 'f')
                digit = static_cast<std::uint32_t>(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F')
                digit = static_cast<std::uint32_t>(ch - 'A' + 10);
            else
                return false;
            code = code * 16 + digit;
        }
        return true;
    }

    // The decimals TryReadShortDecimal reads, read as it would in the pass that finds where they end. False,
    // passing nothing, for any other token: the converter's to read.
    bool ShortDecimal(Platform::Decimal& result) {
        constexpr std::ptrdiff_t MaxDigits = 19;
        const char* at = at_;
        const bool negative = at < end_ && *at == '-';
        if (negative)
            ++at;
        const char* first = at;
        std::uint64_t mantissa = 0;
        for (; at < end_ && IsDigit(*at); ++at)
            mantissa = mantissa * 10 + static_cast<unsigned>(*at - '0');
        const std::ptrdiff_t whole = at - first;
        if (whole == 0 || (whole > 1 && *first == '0'))
            return false;
        std::ptrdiff_t scale = 0;
        if (at < end_ && *at == '.') {
            const char* fraction = ++at;
            for (; at < end_ && IsDigit(*at); ++at)
                mantissa = mantissa * 10 + static_cast<unsigned>(*at - '0');
            scale = at - fraction;
            if (scale == 0)
                return false;
        }
        if (whole + scale > MaxDigits || (at < end_ && IsNumberCharacter(*at)))
            return false;
        MakeShortDecimal(mantissa, negative, static_cast<int>(scale), result);
        at_ = at;
        return true;
    }

    static bool IsNumberCharacter(char ch) {
        return IsDigit(ch) || ch == '-' || ch == '+' || ch == '.' || ch == 'e' || ch == 'E';
    }

    // The characters a number may hold; the converters decide whether they make one.
    std::string_view Number() {
        const char* start = at_;
        while (at_ < end_ && IsNumberCharacter(*at_))
            ++at_;
        return std::string_view(start, static_cast<std::size_t>(at_ - start));
    }

    bool Value(void* record, const Field& field, int depth) {
        const char first = Current();
        switch (field.Kind()) {
        case FieldKind::Text: {
            if (first == 'n') {
                if (!Literal("null"))
                    return false;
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
        case FieldKind::Bool: {
            const bool value = first == 't';
            if (!Literal(value ? "true" : "false"))
                return false;
            Store(field, record, value);
            return true;
        }
        case FieldKind::Decimal: {
            if (first != '-' && !IsDigit(first))
                return false;
            // Straight into a plain member: a copy of a decimal just made costs as much as making it (see
            // MakeShortDecimal). A member left half-written is no matter, the record is dropped then.
            if (void* storage = field.Storage(record)) {
                auto& target = *static_cast<Platform::Decimal*>(storage);
                return ShortDecimal(target) || ConvertDecimal(Number(), target) == Converted::Ok;
            }
            Platform::Decimal value;
            if (ConvertDecimal(Number(), value) != Converted::Ok)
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
                if (!Literal("null"))
                    return false;
                field.Set(record, std::monostate());
                return true;
            }
            return first == '{' && Object(field.EmplaceRecord(record), *field.ElementTable(), depth + 1);
        case FieldKind::RecordList:
            if (first == 'n') {
                if (!Literal("null"))
                    return false;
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

    // A value nobody reads, checked all the same, nested no deeper than the full reader walks.
    bool Skip(int depth) {
        if (depth > MaxSkipDepth)
            return false;
        std::string_view ignored;
        switch (Current()) {
        case '{':
            ++at_;
            if (Next() == '}') {
                ++at_;
                return true;
            }
            while (true) {
                if (Current() != '"' || !String(ignored) || !Pass(':'))
                    return false;
                if (!Skip(depth + 1))
                    return false;
                if (bool closed = false; !More('}', closed))
                    return closed;
            }
        case '[':
            ++at_;
            if (Next() == ']') {
                ++at_;
                return true;
            }
            while (true) {
                if (!Skip(depth + 1))
                    return false;
                if (bool closed = false; !More(']', closed))
                    return closed;
            }
        case '"': return String(ignored);
        case 't': return Literal("true");
        case 'f': return Literal("false");
        case 'n': return Literal("null");
        default: return IsJsonNumber(Number());
        }
    }

    const char* begin_;
    const char* at_;
    const char* end_;
    std::string unescaped_;
};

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
        QuickReader reader(json);
        return reader.Next() == '{' && reader.Object(record, table, 0) && reader.AtEnd();
    } catch (...) {
        return false;
    }
}

QuickResult QuickReadOptionalRecord(std::string_view json, void* record, const FieldTable& table) {
    try {
        QuickReader reader(json);
        const char first = reader.Next();
        if (first == 'n')
            return reader.Literal("null") && reader.AtEnd() ? QuickResult::Null : QuickResult::GaveUp;
        return first == '{' && reader.Object(record, table, 0) && reader.AtEnd() ? QuickResult::Record
                                                                                : QuickResult::GaveUp;
    } catch (...) {
        return QuickResult::GaveUp;
    }
}

bool QuickReadRecordList(std::string_view json, void* list, const FieldTable& table, void* (*append)(void* list),
                         void (*reserve)(void* list, std::size_t count)) {
    try {
        QuickReader reader(json);
        if (reader.Next() != '[')
            return false;
        // The list takes its room once, from what the first element's length makes of the rest of the text,
        // instead of growing (and moving every record it holds) many times. A little over, since later
        // elements tend to be a little longer; and never more records than the text has bytes for their
        // memory, whatever a short first element suggests.
        std::size_t count = 0;
        std::size_t firstStart = 0;
        return reader.Elements(list, table, 0,
                               [&](void* l) {
                                   if (count == 0) {
                                       firstStart = reader.Offset();
                                   } else if (count == 1) {
                                       const std::size_t firstLength = reader.Offset() - firstStart;
                                       std::size_t expected = 1 + reader.Left() / firstLength;
                                       expected += expected / 8 + 1;
                                       reserve(l, std::min(expected, 2 + json.size() / table.RecordSize()));
                                   }
                                   ++count;
                                   return append(l);
                               }) &&
               reader.AtEnd();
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
