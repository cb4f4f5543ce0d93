#pragma once

#include "contracts/kvar/KvarRecord04.h"
#include "platform/core/DateTime.h"
#include "platform/json/FieldTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KVAR::ApiModels {

// Initial value of DefaultedText, and what FirstListItem and LastListItem give when ListText is absent.
inline constexpr std::string_view ItemDefaultText = "n/a";
// DisplayText is Code, DisplayTextSeparator1, Name, DisplayTextSeparator2, DefaultedText, trimmed at the end.
inline constexpr std::string_view DisplayTextSeparator1 = " - ";
inline constexpr std::string_view DisplayTextSeparator2 = " ";

// An item: an element of the item list, the record of the item detail and of the item summary view.
class ItemRecord {
public:
    ItemRecord(); // DefaultedText starts as ItemDefaultText

    std::int32_t Id = 0;
    bool IsActive = false;
    std::optional<std::string> Number;
    std::optional<std::string> Category;
    std::optional<std::string> ListText; // comma-separated; see FirstListItem and LastListItem
    std::optional<std::string> Description;
    std::optional<std::string> Name; // second part of DisplayText
    bool IsUrgent = false;
    std::optional<std::string> Location;

    // Never absent when read: an absent stored text reads as ItemDefaultText; the empty text stays empty.
    const std::string& DefaultedText() const;
    void SetDefaultedText(std::optional<std::string> value) { defaultedText_ = std::move(value); }

    std::optional<std::string> Code; // first part of DisplayText
    std::optional<std::string> Owner;
    std::optional<std::string> Contact;
    std::optional<std::string> Remark;
    Platform::DateTime CreatedAt;
    bool HideActions = false; // the detail cards of the entries hide their action button

    std::string DisplayText() const;
    std::string FirstListItem() const; // first comma-separated piece of ListText, untrimmed
    std::string LastListItem() const;  // last comma-separated piece of ListText, untrimmed

    std::optional<std::vector<KvarRecord04>> Entries;

private:
    std::optional<std::string> defaultedText_;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<ItemRecord>);

} // namespace KVAR::ApiModels
