#pragma once

// Internal to services: the one implementation behind the twin classes PrimaryApiClient and SecondaryApiClient.

#include "platform/http/HttpClient.h"
#include "platform/http/HttpContent.h"
#include "platform/storage/Stream.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace ServicesDetail {

// One client of an API class: empty until the first fetch, then that client for the life of the process.
// Only the fetches fill it.
//
// NOTE: the one-time set-up and every Authorization refresh of a client happen under the holder's lock, so a
// first fetch on a worker and a fetch on the UI thread never set up twice. Requests already under way copy
// the default headers under the headers' own lock, and the refresh changes them in one step.
class ClientHolder {
public:
    // The held client; empty before the first fetch and after a set-up that failed.
    std::shared_ptr<Platform::Http::HttpClient> Client() const {
        std::lock_guard lock(mutex_);
        return client_;
    }

private:
    friend class ApiClientCore;
    mutable std::mutex mutex_;
    std::shared_ptr<Platform::Http::HttpClient> client_;
};

// The texts that tell one server's clients from the other's.
struct ServerTexts {
    const std::string& (*BaseAddressRoot)();
    std::string_view ServerHeaderValue;
    std::string_view DefaultHeaderValue;
};

// A URL part taken from outside (a scanned code, a record key, a file name) as one path segment that the
// server receives as the exact text and that can never lead out of the API root.
std::string EscapePathSegment(std::string_view text);

// The steps of the API classes, over one class's holders and texts.
class ApiClientCore {
public:
    using ClientPtr = std::shared_ptr<Platform::Http::HttpClient>;
    using Fetch = ClientPtr (*)();

    static ClientPtr FetchSharedClient(ClientHolder& holder, const ServerTexts& server);
    static ClientPtr FetchUploadClient(ClientHolder& holder, const ServerTexts& server);

    // Sends the JSON text as UTF-8 with the JSON media type; the task is the response, whatever its status.
    static Platform::Task<Platform::Http::HttpResponsePtr> SendJson(Fetch sharedClient,
                                                                    Platform::Http::HttpMethod method,
                                                                    std::string_view relativeUrl, std::string json);
    // True exactly for a success status; every error gives false.
    static Platform::Task<bool> IsPathReachableAsync(Fetch sharedClient, std::string path);
    static Platform::Task<bool> UploadFileAsync(Fetch uploadClient, std::string filePath, std::string firstUrlPart,
                                                std::string secondUrlPart, std::string partHeaderValue);

    static std::shared_ptr<Platform::Http::ByteArrayContent> StreamToContent(Platform::Storage::Stream& stream);
};

} // namespace ServicesDetail
