#pragma once

#include "services/ApiClient.h"
#include "services/ApiSettings.h"

// The KVAR server's two clients and request helpers (see ServicesDetail::ApiClient). Each client is created at
// its first fetch and kept for the life of the process; every fetch brings its Authorization header up to date
// with the stored login token. Safe to call from any thread.
class PrimaryApiClient : public ServicesDetail::ApiClient<PrimaryApiClient> {
public:
    // Filled by the first GetClient and the first GetPlainClient.
    static inline ServicesDetail::ClientHolder SharedClient;
    static inline ServicesDetail::ClientHolder UploadClient;

private:
    friend class ServicesDetail::ApiClient<PrimaryApiClient>;
    static ServicesDetail::ServerTexts Texts() {
        return {&PrimaryApiSettings::BaseAddressRoot, ApiConstants::PrimaryServerHeaderValue,
                PrimaryApiSettings::DefaultHeaderValue};
    }
};
