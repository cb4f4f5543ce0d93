#pragma once

#include "platform/core/Decimal.h"
#include "platform/json/FieldTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace KVAR::ApiModels {

// A quantity record: an element of the overview's quantity list.
struct KvarRecord07 {
    std::int32_t Number = 0;
    Platform::Decimal FirstValue;
    Platform::Decimal SecondValue;
    std::optional<std::string> Unit;
    Platform::Decimal ThirdValue;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<KvarRecord07>);

} // namespace KVAR::ApiModels
