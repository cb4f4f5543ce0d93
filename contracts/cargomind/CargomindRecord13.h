#pragma once

#include "platform/json/FieldTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cargomind::ApiModels {

// A record of the Cargomind server's contract that the app itself does not read.
struct CargomindRecord13 {
    std::optional<std::string> Text01;
    std::optional<std::string> Text02;
    std::int32_t Number03 = 0;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord13>);

} // namespace Cargomind::ApiModels
