/*
 * Finds a record's fields by name and sets their values, turning a refused value into an error
 * that names the record, the field and both kinds. It also packs a field's quoted key into
 * eight-byte words.
 */
#include "platform/json/FieldTable.h"

#include <cstring>
#include <stdexcept>

namespace Platform::Json {
namespace {

std::string_view ValueKindName(const FieldValue& value) {
    // The numbers follow the order of the alternatives in FieldValue, so a change of that order
    // has to be repeated here.
    switch (value.index()) {
    case 0: return "nothing";
    case 1: return KindName(FieldKind::Text);
    case 2: return KindName(FieldKind::Int32);
    case 3: return KindName(FieldKind::Bool);
    case 4: return KindName(FieldKind::Decimal);
    case 5: return KindName(FieldKind::DateTime);
    case 6: return "a record of another type";
    default: return "a list of another type";
    }
}

} // namespace

std::string_view KindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Text: return "a text";
    case FieldKind::Int32: return "a 32-bit integer";
    case FieldKind::Bool: return "a boolean";
    case FieldKind::Decimal: return "a decimal";
    case FieldKind::DateTime: return "a date-time";
    case FieldKind::Record: return "a record";
    case FieldKind::RecordList: return "a list of records";
    }
    return "a value";
}

std::uint64_t Field::KeyWord(std::string_view name, std::size_t from) {
    const std::size_t length = KeyLength(name);
    unsigned char bytes[8] = {};
    for (std::size_t i = 0; i < 8 && from + i < length; ++i) {
        const std::size_t at = from + i;
        // Builds the key as quote, name, quote, colon. For the name id, with a key length of 5,
        // offset 0 gives "id": and three zero bytes.
        bytes[i] = at == length - 1               ? ':'
                   : at == 0 || at == length - 2 ? '"'
                                                 : static_cast<unsigned char>(name[at - 1]);
    }
    std::uint64_t word = 0;
    // Copies the bytes in memory order, so the word equals one loaded the same way from matching
    // text on the same machine.
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

void Field::Set(void* record, FieldValue value) const {
    auto member = [this] { return std::string(owner_->RecordName()) + "." + std::string(name_); };
    if (IsReadOnly())
        throw std::invalid_argument(member() + " is read-only");
    // Taken before value is moved from, since the message needs the original kind.
    std::string_view given = ValueKindName(value);
    if (!accessors_.Set(record, std::move(value)))
        throw std::invalid_argument(member() + " holds " + std::string(KindName(kind_)) + ", not " + std::string(given));
}

const Field* FieldTable::Find(std::string_view name) const {
    std::size_t hint = 0;
    return Find(name, hint);
}

const Field* FieldTable::Find(std::string_view name, std::size_t& hint) const {
    // Names asked for in table order match here with one comparison each: a hit at index 2 leaves
    // the hint at 3. Otherwise the whole table is searched, and an unknown name leaves the hint
    // unchanged.
    if (hint < fields_.size() && fields_[hint].Name() == name)
        return &fields_[hint++];
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].Name() == name) {
            hint = i + 1;
            return &fields_[i];
        }
    }
    return nullptr;
}

} // namespace Platform::Json
