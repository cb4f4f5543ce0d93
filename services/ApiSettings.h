#pragma once

#include "services/ApiConstants.h"

#include <cstdint>
#include <string>
#include <string_view>

// Where each server is reached. A root defaults to the sandbox server on loopback and is replaced by its
// environment variable when that is set (read once, at the first use); the root is an absolute http(s) URI
// without the trailing PathSeparator.
class PrimaryApiSettings {
public:
    static constexpr std::uint16_t DefaultPort = 47180;
    static constexpr std::string_view DefaultBaseAddressRoot = "http://127.0.0.1:47180/api";
    static constexpr std::string_view EnvironmentVariable = "FIELDAPP_KVAR_ROOT";
    static constexpr std::string_view DefaultHeaderValue = ApiConstants::DefaultHeaderValue;

    static const std::string& BaseAddressRoot();
};

class SecondaryApiSettings {
public:
    static constexpr std::uint16_t DefaultPort = 47181;
    static constexpr std::string_view DefaultBaseAddressRoot = "http://127.0.0.1:47181/api";
    static constexpr std::string_view EnvironmentVariable = "FIELDAPP_CARGOMIND_ROOT";
    static constexpr std::string_view DefaultHeaderValue = ApiConstants::DefaultHeaderValue;

    static const std::string& BaseAddressRoot();
};
