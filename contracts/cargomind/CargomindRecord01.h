#pragma once

#include "platform/json/FieldTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cargomind::ApiModels {

// A record of the Cargomind server's contract that the app itself does not read.
struct CargomindRecord01 {
    std::int32_t Id = 0;
    std::optional<std::string> Text02;
    std::optional<std::string> Text03;
    std::int32_t Number04 = 0;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord01>);

} // namespace Cargomind::ApiModels
