/*
 * Holds plain values and declares the lookup for their field table. Only the two texts can be
 * absent; the integers and flags start at zero or false, so an unset one looks the same as a real
 * zero or false.
 */
#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/json/FieldTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cargomind::ApiModels {

// A record of the Cargomind server's contract that the app itself does not read.
struct CargomindRecord06 {
    std::int32_t Id = 0;
    std::optional<std::string> Text02;
    Platform::DateTime Date03;
    std::int32_t Number04 = 0;
    std::int32_t Number05 = 0;
    std::int32_t Number06 = 0;
    std::int32_t Number07 = 0;
    Platform::Decimal Amount08;
    Platform::Decimal Amount09;
    bool Flag10 = false;
    std::optional<std::string> Text11;
    bool Flag12 = false;
    std::int32_t Number13 = 0;
    bool Flag14 = false;
    std::int32_t Number15 = 0;
    Platform::Decimal Amount16;
};

// A member added above also needs an entry in this function's table to be known there.
const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord06>);

} // namespace Cargomind::ApiModels
