#pragma once

#include "platform/json/FieldTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cargomind::ApiModels {

// An element of the record list of the secondary menu.
struct RecordEntry {
    std::int32_t Id = 0; // sent with the record's photo
    std::optional<std::string> FirstText;
    std::optional<std::string> SecondText;
    std::optional<std::string> ThirdText;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<RecordEntry>);

} // namespace Cargomind::ApiModels
