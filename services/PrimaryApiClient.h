#pragma once

#include "services/ApiClient.h"
#include "services/ApiSettings.h"

namespace ServicesDetail {
struct PrimaryServer {
    static const std::string& BaseAddressRoot() { return PrimaryApiSettings::BaseAddressRoot(); }
    static constexpr std::string_view ServerHeaderValue = ApiConstants::PrimaryServerHeaderValue;
};
} // namespace ServicesDetail

// The KVAR server's two clients and request helpers (see ServicesDetail::ApiClient). Each client is created at
// its first fetch and kept for the life of the process; every fetch brings its Authorization header up to date
// with the stored login token. Safe to call from any thread.
class PrimaryApiClient : public ServicesDetail::ApiClient<ServicesDetail::PrimaryServer> {};
