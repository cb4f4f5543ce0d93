#pragma once

#include "services/ApiClient.h"
#include "services/ApiSettings.h"

// The Cargomind server's two clients and request helpers (see ServicesDetail::ApiClient), with a second
// reachability check. The secondary screens (login, record list, record photo) await IsServerReachableAsync;
// no screen calls IsAlternatePathReachableAsync. Safe to call from any thread.
class SecondaryApiClient : public ServicesDetail::ApiClient<SecondaryApiClient> {
public:
    // Filled by the first GetClient and the first GetPlainClient.
    static inline ServicesDetail::ClientHolder SharedClient;
    static inline ServicesDetail::ClientHolder UploadClient;

    // The same check as IsServerReachableAsync on AlternateReachabilityPath.
    static Platform::Task<bool> IsAlternatePathReachableAsync() {
        return ServicesDetail::ApiClientCore::IsPathReachableAsync(
            &GetClient, std::string(ApiConstants::AlternateReachabilityPath));
    }

private:
    friend class ServicesDetail::ApiClient<SecondaryApiClient>;
    static ServicesDetail::ServerTexts Texts() {
        return {&SecondaryApiSettings::BaseAddressRoot, ApiConstants::SecondaryServerHeaderValue,
                SecondaryApiSettings::DefaultHeaderValue};
    }
};
