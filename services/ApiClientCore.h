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

// The shared client and the upload client of one server, and the request helpers that use them.
class ApiClientCore {
public:
    using RootFunction = const std::string& (*)();

    ApiClientCore(RootFunction baseAddressRoot, std::string_view serverHeaderValue)
        : baseAddressRoot_(baseAddressRoot), serverHeaderValue_(serverHeaderValue) {}

    std::shared_ptr<Platform::Http::HttpClient> GetClient();
    std::shared_ptr<Platform::Http::HttpClient> GetPlainClient();

    // Sends the JSON text as UTF-8 with the JSON media type; the task is the response, whatever its status.
    Platform::Task<Platform::Http::HttpResponsePtr> SendJson(Platform::Http::HttpMethod method,
                                                             std::string_view relativeUrl, std::string json);
    // True exactly for a success status; every error gives false.
    Platform::Task<bool> IsPathReachableAsync(std::string path);
    Platform::Task<bool> UploadFileAsync(std::string filePath, std::string firstUrlPart, std::string secondUrlPart,
                                         std::string partHeaderValue);

    static std::shared_ptr<Platform::Http::ByteArrayContent> StreamToContent(Platform::Storage::Stream& stream);

private:
    std::string BaseAddress() const;

    RootFunction baseAddressRoot_;
    std::string_view serverHeaderValue_;
    // NOTE: one lock per client: the one-time set-up and every Authorization refresh of a client happen under
    // its lock, so a first fetch on a worker and a fetch on the UI thread never set up twice or interleave
    // their header changes. Requests already under way copy the headers under the headers' own lock.
    std::mutex sharedMutex_;
    std::shared_ptr<Platform::Http::HttpClient> sharedClient_;
    std::mutex uploadMutex_;
    std::shared_ptr<Platform::Http::HttpClient> uploadClient_;
};

} // namespace ServicesDetail
