#include "services/ApiSettings.h"

#include <cstdlib>

namespace {

std::string FromEnvironment(std::string_view variable, std::string_view fallback) {
    const char* value = std::getenv(std::string(variable).c_str());
    return value && *value ? std::string(value) : std::string(fallback);
}

} // namespace

const std::string& PrimaryApiSettings::BaseAddressRoot() {
    static const std::string root = FromEnvironment(EnvironmentVariable, DefaultBaseAddressRoot);
    return root;
}

const std::string& SecondaryApiSettings::BaseAddressRoot() {
    static const std::string root = FromEnvironment(EnvironmentVariable, DefaultBaseAddressRoot);
    return root;
}
