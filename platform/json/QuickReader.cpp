// The quick reader of JsonReader.h: a plain pass over the text, before the full reader in JsonReader.cpp.
#include "platform/json/JsonReader.h"

#include "platform/json/ReadSupport.h"

#include <simdjson.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <span>
#include <string>
#include <type_traits>

namespace Platform::Json::detail {
namespace {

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
            // Members usually arrive in declaration order under names that need no unescaping, in compact text:
            // the raw key and its colon are compared with the expected name's first, and only another key is
            // scanned and looked up.
            const Field* field = nullptr;
            if (hint < fields.size() && IsRawKey(fields[hint])) {
                field = &fields[hint++];
                at_ += Field::KeyLength(field->Name());
                SkipWhite();
            } else {
                std::string_view key;
                if (Current() != '"' || !String(key))
                    return false;
                field = table.Find(key, hint);
                if (!Pass(':'))
                    return false;
            }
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

    // Inlined where the word is a constant, so the comparison is a word or two instead of a call.
    [[gnu::always_inline]] bool Literal(std::string_view word) {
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

    // Whether the string here is exactly the field's name, followed by the colon. False also when fewer than
    // eight bytes are left, or when white space comes before the colon, which sends the key the longer way, to
    // the same field.
    bool IsRawKey(const Field& field) const {
        const std::size_t length = Field::KeyLength(field.Name());
        if (Left() < 8 || Left() < length)
            return false;
        std::uint64_t head;
        std::memcpy(&head, at_, sizeof head);
        if ((head & field.KeyHeadMask()) != field.KeyHead())
            return false;
        if (length <= 8)
            return true;
        std::uint64_t tail;
        std::memcpy(&tail, at_ + length - 8, sizeof tail);
        return tail == field.KeyTail() &&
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
        // The usual string, plain ASCII without escapes and shorter than 32 bytes (names, codes, dates), read
        // where it is used, without a call.
        if (end_ - at_ >= 32) {
            const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at_));
            const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at_ + 16));
            const unsigned found = SpecialBytes(first) | (SpecialBytes(second) << 16);
            const unsigned highs = static_cast<unsigned>(_mm_movemask_epi8(first))
                                   | (static_cast<unsigned>(_mm_movemask_epi8(second)) << 16);
            // Whether the first special byte is a quote comes from the blocks in registers, not from a load that
            // would have to wait for the search.
            const __m128i quote = _mm_set1_epi8('"');
            const unsigned quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(first, quote)))
                                    | (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(second, quote))) << 16);
            const unsigned firstFound = found & (0 - found);
            if ((firstFound & quotes) != 0 && (highs & (firstFound - 1)) == 0) {
                at_ += std::countr_zero(firstFound);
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
            return !high || IsUtf8(text.data(), text.size());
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
        if (high && !IsUtf8(start, static_cast<std::size_t>(at_ - start)))
            return false;
        ++at_;
        text = unescaped_;
        return true;
    }

    // Whether the bytes are well-formed UTF-8, as the parser checks them: no overlong forms, no surrogates,
    // nothing past U+10FFFF, no sequence cut short. A usual text with a few non-ASCII letters is checked here
    // byte by byte; the parser's vector check costs more than that to set up, and takes the longer ones.
    static bool IsUtf8(const char* text, std::size_t size) {
        constexpr std::size_t ShortText = 64;
        if (size > ShortText)
            return simdjson::validate_utf8(text, size);
        const auto* at = reinterpret_cast<const unsigned char*>(text);
        const auto* end = at + size;
        while (at < end) {
            const unsigned lead = *at;
            if (lead < 0x80) {
                ++at;
                continue;
            }
            std::size_t length = 0;
            unsigned secondLow = 0x80, secondHigh = 0xBF; // the second byte's range narrows for some leads
            if (lead >= 0xC2 && lead <= 0xDF) {
                length = 2;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                length = 3;
                if (lead == 0xE0)
                    secondLow = 0xA0; // overlong below U+0800
                else if (lead == 0xED)
                    secondHigh = 0x9F; // surrogates
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                length = 4;
                if (lead == 0xF0)
                    secondLow = 0x90; // overlong below U+10000
                else if (lead == 0xF4)
                    secondHigh = 0x8F; // past U+10FFFF
            } else {
                return false; // a continuation byte, an overlong two-byte lead, or no lead at all
            }
            if (static_cast<std::size_t>(end - at) < length || at[1] < secondLow || at[1] > secondHigh)
                return false;
            for (std::size_t i = 2; i < length; ++i) {
                if (at[i] < 0x80 || at[i] > 0xBF)
                    return false;
            }
            at += length;
        }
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

    // The same for an int32 of at most nine digits, which cannot overflow; ConvertInt32 gives the same value
    // for these. False, passing nothing, for any other token.
    bool ShortInt32(std::int32_t& result) {
        constexpr std::ptrdiff_t MaxDigits = 9;
        const char* at = at_;
        const bool negative = at < end_ && *at == '-';
        if (negative)
            ++at;
        const char* first = at;
        std::int32_t magnitude = 0;
        for (; at < end_ && IsDigit(*at) && at - first < MaxDigits; ++at)
            magnitude = magnitude * 10 + (*at - '0');
        const std::ptrdiff_t digits = at - first;
        if (digits == 0 || (digits > 1 && *first == '0') || (at < end_ && IsNumberCharacter(*at)))
            return false;
        result = negative ? -magnitude : magnitude;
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

    // Inlined into Object, whose loop it is most of: a call here costs more than the value it reads.
    [[gnu::always_inline]] bool Value(void* record, const Field& field, int depth) {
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
            // The usual text: short, without escapes, into a member not set yet. It is copied as the fifteen
            // bytes a string holds in its own buffer, which the document has from the text's start on, and cut
            // to its length: the same few moves for any length, where StoreText picks the moves by the length.
            constexpr std::size_t Local = 15;
            if (void* storage = field.Storage(record); storage && text.size() <= Local &&
                                                       text.data() != unescaped_.data() &&
                                                       static_cast<std::size_t>(end_ - text.data()) >= Local) {
                if (auto& target = *static_cast<std::optional<std::string>*>(storage); !target) {
                    target.emplace(text.data(), Local);
                    target->erase(text.size()); // inline, where resize is a call into the library
                    return true;
                }
            }
            StoreText(field, record, text);
            return true;
        }
        case FieldKind::Int32: {
            std::int32_t value = 0;
            if (!ShortInt32(value) &&
                ((first != '-' && !IsDigit(first)) || ConvertInt32(Number(), value) != Converted::Ok))
                return false;
            Store(field, record, value);
            return true;
        }
        case FieldKind::Bool: {
            const bool value = first == 't';
            if (!(value ? Literal("true") : Literal("false")))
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
            return List(record, field, depth);
        }
        return false;
    }

    // A list of records, at its opening bracket. Lists of the same member tend to have the same length within a
    // document (lines per entry, entries per item): each takes room for as many elements as that member's last
    // list had, instead of a fixed few that are either too many (fresh memory written for nothing) or too few
    // (a reallocation moving every record). Room is never more than the previous list of the member held, so
    // text cannot make it reserve more than its lists already took.
    bool List(void* record, const Field& field, int depth) {
        ListLength* last = LastLength(field);
        field.BeginList(record, last ? last->Count : 0);
        std::size_t count = 0;
        const bool read = Elements(record, *field.ElementTable(), depth + 1, [&field, &count](void* r) {
            ++count;
            return field.AppendElement(r);
        });
        if (last)
            last->Count = count;
        return read;
    }

    // The last list length of a member, in a slot of its own; nullptr when the slots are all taken by other
    // members, which then get no room up front.
    struct ListLength {
        const Field* Member = nullptr;
        std::size_t Count = 0;
    };
    ListLength* LastLength(const Field& field) {
        for (ListLength& slot : listLengths_) {
            if (slot.Member == &field)
                return &slot;
            if (!slot.Member) {
                slot.Member = &field;
                return &slot;
            }
        }
        return nullptr;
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
    ListLength listLengths_[8];
};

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

} // namespace Platform::Json::detail
