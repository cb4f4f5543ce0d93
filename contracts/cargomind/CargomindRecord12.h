#pragma once

#include "platform/json/FieldTable.h"

#include <optional>
#include <string>

namespace Cargomind::ApiModels {

// A record of the Cargomind server's contract that the app itself does not read.
struct CargomindRecord12 {
    std::optional<std::string> Text01;
    bool Flag02 = false;
    std::optional<std::string> Text03;
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord12>);

} // namespace Cargomind::ApiModels
