#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/json/FieldTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cargomind::ApiModels {

// A record of the Cargomind server's contract that the app itself does not read.
struct CargomindRecord05 {
    std::int32_t Id = 0;
    std::int32_t Number02 = 0;
    bool Flag03 = false;
    Platform::Decimal Amount04;
    std::int32_t Number05 = 0;
    Platform::Decimal Amount06;
    Platform::Decimal Amount07;
    std::int32_t Number08 = 0;
    std::optional<std::string> Text09;
    std::optional<std::string> Text10;
    Platform::DateTime Date11;
    std::optional<std::string> Text12;
    std::optional<std::string> Text13;
    std::optional<std::string> Text14;
    std::optional<std::string> Text15;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord05>);

} // namespace Cargomind::ApiModels
