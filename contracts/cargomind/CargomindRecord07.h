#pragma once

#include "platform/core/Decimal.h"
#include "platform/json/FieldTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cargomind::ApiModels {

// A record of the Cargomind server's contract that the app itself does not read.
struct CargomindRecord07 {
    std::int32_t Id = 0;
    Platform::Decimal Amount02;
    Platform::Decimal Amount03;
    Platform::Decimal Amount04;
    std::int32_t Number05 = 0;
    std::optional<std::string> Text06;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord07>);

} // namespace Cargomind::ApiModels
