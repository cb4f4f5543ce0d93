#pragma once

#include "platform/json/FieldTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cargomind::ApiModels {

// A record of the Cargomind server's contract that the app itself does not read.
struct CargomindRecord15 {
    std::int32_t Id = 0;
    std::optional<std::string> Text02;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord15>);

} // namespace Cargomind::ApiModels
