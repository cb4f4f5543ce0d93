#pragma once

#include "platform/core/Decimal.h"
#include "platform/json/FieldTable.h"

#include <cstdint>

namespace Cargomind::ApiModels {

// A record of the Cargomind server's contract that the app itself does not read.
struct CargomindRecord11 {
    Platform::Decimal Amount01;
    Platform::Decimal Amount02;
    std::int32_t Number03 = 0;
    std::int32_t Number04 = 0;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord11>);

} // namespace Cargomind::ApiModels
