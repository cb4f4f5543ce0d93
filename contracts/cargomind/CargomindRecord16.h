#pragma once

#include "platform/json/FieldTable.h"

#include <optional>
#include <string>

namespace Cargomind::ApiModels {

// The login response: the login token and the user's display text.
struct CargomindRecord16 {
    std::optional<std::string> FirstText; // login token
    std::optional<std::string> SecondText; // the user's display text
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord16>);

} // namespace Cargomind::ApiModels
