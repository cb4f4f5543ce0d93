#pragma once

#include "platform/json/FieldTable.h"

#include <optional>
#include <string>

namespace Cargomind::ApiModels {

// A record of the Cargomind server's contract that the app itself does not read.
struct CargomindRecord17 {
    std::optional<std::string> FirstText;
    std::optional<std::string> SecondText;
    std::optional<std::string> ThirdText;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord17>);

} // namespace Cargomind::ApiModels
