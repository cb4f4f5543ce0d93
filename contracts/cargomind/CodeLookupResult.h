#pragma once

#include "platform/core/Decimal.h"
#include "platform/json/FieldTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cargomind::ApiModels {

// The record behind a scanned code.
struct CodeLookupResult {
    bool Found = false; // false: the code lookup shows its not-found alert
    std::optional<std::string> Key; // names the photo and keys its upload
    std::optional<std::string> Description;
    std::int32_t Quantity = 0;
    Platform::Decimal Weight;
    Platform::Decimal Volume;
    std::optional<std::string> Location;
    std::optional<std::string> Status;
    std::optional<std::string> Reference;
    std::optional<std::string> Remark;
    bool IsBlocked = false;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CodeLookupResult>);

} // namespace Cargomind::ApiModels
