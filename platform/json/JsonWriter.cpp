/*
 * Turns records into compact JSON by walking their field tables and appending to one string the
 * caller owns. WriteRecord passes each field's value to WriteValue, which picks the JSON form from
 * the variant's active alternative and calls WriteRecord again for nested records and list
 * elements, so call depth follows the nesting of the data. Names and texts both go through
 * WriteString for escaping. Text already in the string stays in front of what is added.
 */
#include "platform/json/JsonWriter.h"

#include "platform/core/Culture.h"

#include <charconv>

namespace Platform::Json {
namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0 when the bytes there are not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // The bounds test comes first, so a sequence cut short by the end of the text counts as
    // malformed and is never read past.
    auto continuation = [&](std::size_t k) { return k < text.size() && (byte(k) & 0xC0) == 0x80; };
    unsigned char lead = byte(i);
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms; they and stray
    // continuation bytes fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(i + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(i + 1) || !continuation(i + 2))
            return 0;
        unsigned char second = byte(i + 1);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F)) // overlong, surrogate
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3))
            return 0;
        unsigned char second = byte(i + 1);
        if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) // overlong, past U+10FFFF
            return 0;
        return 4;
    }
    return 0;
}

void WriteValue(std::string& out, const FieldValue& value) {
    // The case numbers are positions in FieldValue, so reordering its alternatives means
    // renumbering here; otherwise std::get throws on the mismatch.
    switch (value.index()) {
    case 0: out += "null"; return;
    case 1: WriteString(out, std::get<std::string>(value)); return;
    case 2: {
        // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
        // room. to_chars adds no terminator, hence the append up to result.ptr.
        char buffer[16];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<std::int32_t>(value));
        out.append(buffer, result.ptr);
        return;
    }
    case 3: out += std::get<bool>(value) ? "true" : "false"; return;
    case 4: out += std::get<Platform::Decimal>(value).ToString(Culture::Invariant()); return;
    case 5:
        out += '"';
        out += std::get<Platform::DateTime>(value).ToIso8601();
        out += '"';
        return;
    case 6: {
        const auto& ref = std::get<RecordRef>(value);
        detail::WriteRecord(out, ref.Record, *ref.Table);
        return;
    }
    default: {
        const auto& list = std::get<ListRef>(value);
        out += '[';
        for (std::size_t i = 0; i < list.Count; ++i) {
            if (i > 0)
                out += ',';
            detail::WriteRecord(out, list.At(i).Record, *list.Table);
        }
        out += ']';
        return;
    }
    }
}

} // namespace

void WriteString(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch >= 0x80) {
            std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                out += "\uFFFD"; // a byte that is not UTF-8 would make the whole body unreadable
                // Only one byte is passed, so valid text right after a broken sequence survives:
                // E2 82 41 gives two replacement characters and then A.
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (ch < 0x20) {
                out += "\\u00";
                out += Hex[ch >> 4];
                out += Hex[ch & 0xF];
            } else {
                out += static_cast<char>(ch);
            }
        }
        ++i;
    }
    out += '"';
}

namespace detail {

void WriteRecord(std::string& out, const void* record, const FieldTable& table) {
    out += '{';
    bool first = true;
    for (const auto& field : table.Fields()) {
        if (!first)
            out += ',';
        first = false;
        WriteString(out, field.Name());
        out += ':';
        WriteValue(out, field.Get(record));
    }
    out += '}';
}

} // namespace detail
} // namespace Platform::Json
