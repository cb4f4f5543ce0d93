#pragma once

#include "platform/json/FieldTable.h"

#include <optional>
#include <string>

namespace Cargomind::ApiModels {

// The login request: the user name and the password.
struct CargomindRecord10 {
    std::optional<std::string> FirstText; // user name
    std::optional<std::string> SecondText; // password
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord10>);

} // namespace Cargomind::ApiModels
