#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/json/FieldTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cargomind::ApiModels {

// A record of the Cargomind server's contract that the app itself does not read.
struct CargomindRecord04 {
    std::int32_t Id = 0;
    bool Flag02 = false;
    std::int32_t Number03 = 0;
    std::int32_t Number04 = 0;
    std::int32_t Number05 = 0;
    std::int32_t Number06 = 0;
    std::int32_t Number07 = 0;
    Platform::Decimal Amount08;
    Platform::Decimal Amount09;
    Platform::Decimal Amount10;
    Platform::Decimal Amount11;
    Platform::Decimal Amount12;
    std::optional<std::string> Text13;
    Platform::DateTime Date14;
    std::optional<std::string> Text15;
    std::optional<std::string> Text16;
    std::optional<std::string> Text17;
    std::optional<std::string> Text18;
    bool Flag19 = false;
    bool Flag20 = false;
    bool Flag21 = false;
    std::int32_t Number22 = 0;
    std::optional<std::string> Text23;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord04>);

} // namespace Cargomind::ApiModels
