#pragma once

#include "platform/core/Decimal.h"
#include "platform/json/FieldTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cargomind::ApiModels {

// A record of the Cargomind server's contract that the app itself does not read.
struct CargomindRecord03 {
    std::int32_t Id = 0;
    std::int32_t Number02 = 0;
    std::optional<std::string> Text03;
    std::optional<std::string> Text04;
    std::optional<std::string> Text05;
    std::optional<std::string> Text06;
    std::optional<std::string> Text07;
    std::optional<std::string> Text08;
    std::optional<std::string> Text09;
    Platform::Decimal Amount10;
    Platform::Decimal Amount11;
    std::int32_t Number12 = 0;
    std::int32_t Number13 = 0;
    std::int32_t Number14 = 0;
    std::optional<std::string> Text15;
    std::optional<std::string> Text16;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord03>);

} // namespace Cargomind::ApiModels
