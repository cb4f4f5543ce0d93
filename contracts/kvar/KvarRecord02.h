#pragma once

#include "platform/json/FieldTable.h"

#include <optional>
#include <string>

namespace KVAR::ApiModels {

// The login response: the login token and the user's display text.
struct KvarRecord02 {
    std::optional<std::string> FirstText; // login token
    std::optional<std::string> SecondText; // the user's display text
};

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<KvarRecord02>);

} // namespace KVAR::ApiModels
