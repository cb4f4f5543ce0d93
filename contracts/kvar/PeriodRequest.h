#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/json/FieldTable.h"

#include <optional>
#include <string>

namespace KVAR::ApiModels {

// A period request: an element of the overview's period list and what the request form submits.
struct PeriodRequest {
    Platform::DateTime Start;
    Platform::DateTime End; // shown after Start when IsRange
    bool IsRange = false;
    std::optional<std::string> Text;
    Platform::Decimal Amount;
    bool StateFlag = false; // false: the period row gets its highlight background
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<PeriodRequest>);

} // namespace KVAR::ApiModels
