#pragma once

#include "platform/json/FieldTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cargomind::ApiModels {

// A record of the Cargomind server's contract that the app itself does not read.
struct CargomindRecord08 {
    std::int32_t Id = 0;
    std::optional<std::string> Text02;
    std::optional<std::string> Text03;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord08>);

} // namespace Cargomind::ApiModels
