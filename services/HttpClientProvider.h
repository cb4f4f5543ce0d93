#pragma once

#include "platform/http/HttpClient.h"

#include <memory>

// Supplies the shared HTTP clients; start-up registers it with the dependency service, and the API classes
// ask it for a new client the first time each shared client is fetched.
class HttpClientProvider {
public:
    HttpClientProvider() = default;
    virtual ~HttpClientProvider() = default;

    // A new client over a new handler that decompresses GZip and Deflate.
    virtual std::shared_ptr<Platform::Http::HttpClient> CreateClient();
};
