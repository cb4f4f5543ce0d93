/*
 * Implements the derived texts of an item and its JSON table. DefaultedText supplies a fallback
 * for an absent text, DisplayText joins it with Code and Name and trims the end, and the two list
 * methods cut pieces from ListText. The table exposes these results beside the stored members.
 */
#include "contracts/kvar/ItemRecord.h"

namespace KVAR::ApiModels {
namespace {

// Keeps one string alive for the whole run, so DefaultedText can return a reference even when
// nothing is stored.
const std::string& DefaultText() {
    static const std::string text(ItemDefaultText);
    return text;
}

// Length of the white space (in the Unicode sense, as the platform's trimming sees it) that ends text.
std::size_t TrailingWhiteSpace(std::string_view text) {
    // These are UTF-8 sequences of two or three bytes, so they are compared as whole strings, not
    // as single chars.
    static constexpr std::string_view MultiByteSpaces[] = {
        "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
        "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
    };
    std::size_t end = text.size();
    while (end > 0) {
        char last = text[end - 1];
        if (last == ' ' || (last >= '\t' && last <= '\r')) {
            --end;
            continue;
        }
        // Remembers the end so that a pass without a match can be recognised. For "a", U+00A0 and
        // a space, four bytes in all, the passes move end from 4 to 3 to 1, then stop at "a"; the
        // result is 3.
        std::size_t before = end;
        for (auto space : MultiByteSpaces) {
            if (text.substr(0, end).ends_with(space)) {
                end -= space.size();
                break;
            }
        }
        if (end == before)
            break;
    }
    return text.size() - end;
}

} // namespace

// Out of line on purpose: with the construction in view, g++ 12 at -O2 warns that a member assigned right
// after it (item.Code = "C") "may be used uninitialized".
ItemRecord::ItemRecord() : defaultedText_(std::string(ItemDefaultText)) {}

// The reference may point into this object, so it must not be kept across SetDefaultedText or the
// object's destruction.
const std::string& ItemRecord::DefaultedText() const { return defaultedText_ ? *defaultedText_ : DefaultText(); }

// With Code "A1", Name absent and the default text this gives "A1 -  n/a": separators stay even
// around missing parts. With an empty DefaultedText the end is trimmed to "A1 -".
std::string ItemRecord::DisplayText() const {
    std::string text = Code.value_or("");
    text += DisplayTextSeparator1;
    text += Name.value_or("");
    text += DisplayTextSeparator2;
    text += DefaultedText();
    text.resize(text.size() - TrailingWhiteSpace(text));
    return text;
}

std::string ItemRecord::FirstListItem() const {
    if (!ListText)
        return DefaultText();
    // "a, b" gives "a". Without a comma find returns npos and substr yields the whole text; an
    // empty ListText gives an empty string, not the default.
    return ListText->substr(0, ListText->find(','));
}

std::string ItemRecord::LastListItem() const {
    if (!ListText)
        return DefaultText();
    auto comma = ListText->rfind(',');
    // "a, b" gives " b" with its space, and "a," gives an empty string.
    return comma == std::string::npos ? *ListText : ListText->substr(comma + 1);
}

// DefaultedText goes through its getter and setter, so an absent value is read as the default. The
// ReadOnly entries are computed and have no setter.
const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<ItemRecord>) {
    using namespace Platform::Json;
    static const FieldTable table("ItemRecord", Tag<ItemRecord>{},
                                  {
                                      Member<&ItemRecord::Id>("Id"),
                                      Member<&ItemRecord::IsActive>("IsActive"),
                                      Member<&ItemRecord::Number>("Number"),
                                      Member<&ItemRecord::Category>("Category"),
                                      Member<&ItemRecord::ListText>("ListText"),
                                      Member<&ItemRecord::Description>("Description"),
                                      Member<&ItemRecord::Name>("Name"),
                                      Member<&ItemRecord::IsUrgent>("IsUrgent"),
                                      Member<&ItemRecord::Location>("Location"),
                                      Property<&ItemRecord::DefaultedText, &ItemRecord::SetDefaultedText>(
                                          "DefaultedText"),
                                      Member<&ItemRecord::Code>("Code"),
                                      Member<&ItemRecord::Owner>("Owner"),
                                      Member<&ItemRecord::Contact>("Contact"),
                                      Member<&ItemRecord::Remark>("Remark"),
                                      Member<&ItemRecord::CreatedAt>("CreatedAt"),
                                      Member<&ItemRecord::HideActions>("HideActions"),
                                      ReadOnly<&ItemRecord::DisplayText>("DisplayText"),
                                      ReadOnly<&ItemRecord::FirstListItem>("FirstListItem"),
                                      ReadOnly<&ItemRecord::LastListItem>("LastListItem"),
                                      Member<&ItemRecord::Entries>("Entries"),
                                  });
    return table;
}

} // namespace KVAR::ApiModels
