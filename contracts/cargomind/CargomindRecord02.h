#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/json/FieldTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cargomind::ApiModels {

// A record of the Cargomind server's contract that the app itself does not read.
struct CargomindRecord02 {
    std::int32_t Id = 0;
    std::optional<std::string> Text02;
    std::int32_t Number03 = 0;
    Platform::DateTime Date04;
    std::int32_t Number05 = 0;
    std::int32_t Number06 = 0;
    std::int32_t Number07 = 0;
    Platform::Decimal Amount08;
    Platform::Decimal Amount09;
    std::optional<std::string> Text10;
    Platform::Decimal Amount11;
    std::int32_t Number12 = 0;
    bool Flag13 = false;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord02>);

} // namespace Cargomind::ApiModels
