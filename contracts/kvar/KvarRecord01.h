#pragma once

#include "platform/json/FieldTable.h"

#include <optional>
#include <string>

namespace KVAR::ApiModels {

// The login request: the user name and the password.
struct KvarRecord01 {
    std::optional<std::string> FirstText; // user name
    std::optional<std::string> SecondText; // password
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<KvarRecord01>);

} // namespace KVAR::ApiModels
