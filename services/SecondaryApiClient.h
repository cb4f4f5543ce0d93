#pragma once

#include "services/ApiClient.h"
#include "services/ApiSettings.h"

namespace ServicesDetail {
struct SecondaryServer {
    static const std::string& BaseAddressRoot() { return SecondaryApiSettings::BaseAddressRoot(); }
    static constexpr std::string_view ServerHeaderValue = ApiConstants::SecondaryServerHeaderValue;
};
} // namespace ServicesDetail

// The Cargomind server's two clients and request helpers (see ServicesDetail::ApiClient), with a second
// reachability check. The secondary screens (login, record list, record photo) await IsServerReachableAsync;
// no screen calls IsAlternatePathReachableAsync. Safe to call from any thread.
class SecondaryApiClient : public ServicesDetail::ApiClient<ServicesDetail::SecondaryServer> {
public:
    // The same check as IsServerReachableAsync on AlternateReachabilityPath.
    static Platform::Task<bool> IsAlternatePathReachableAsync() {
        return Core().IsPathReachableAsync(std::string(ApiConstants::AlternateReachabilityPath));
    }
};
