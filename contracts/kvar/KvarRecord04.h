#pragma once

#include "contracts/kvar/KvarRecord05.h"
#include "platform/core/DateTime.h"
#include "platform/json/FieldTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KVAR::ApiModels {

// An entry of an item, shown as one detail card.
struct KvarRecord04 {
    std::int32_t Id = 0; // sent by the card's action button
    std::optional<std::string> Status; // chooses the card's colour
    Platform::DateTime Date;
    std::optional<std::string> Reference; // builds the URL parts of the entry's photo upload
    std::optional<std::string> Name; // the entry's option in the photo action sheet
    std::optional<std::string> Category;
    std::optional<std::string> Description;
    std::optional<std::string> Location;
    std::optional<std::string> Address;
    std::optional<std::string> Contact;
    std::optional<std::string> Phone;
    std::optional<std::string> Unit;
    std::optional<std::string> Note;
    std::optional<std::string> Remark;
    bool HideAction = false; // the card hides its action button
    std::optional<std::vector<KvarRecord05>> Lines; // one text line per element on the card
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<KvarRecord04>);

} // namespace KVAR::ApiModels
