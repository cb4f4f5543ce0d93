#pragma once

#include "platform/core/Decimal.h"
#include "platform/json/FieldTable.h"

#include <optional>
#include <string>

namespace KVAR::ApiModels {

// A line of an entry: Value, FirstText and SecondText make the card line.
struct KvarRecord05 {
    Platform::Decimal Value;
    std::optional<std::string> FirstText;
    std::optional<std::string> SecondText;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<KvarRecord05>);

} // namespace KVAR::ApiModels
