#pragma once

// Internal to services: the static operations that PrimaryApiClient and SecondaryApiClient both offer. Api is
// the class itself: it holds SharedClient and UploadClient and names its texts with Texts().

#include "platform/http/HttpClient.h"
#include "platform/json/JsonWriter.h"
#include "platform/storage/Stream.h"
#include "platform/tasks/Task.h"
#include "services/ApiClientCore.h"
#include "services/ApiConstants.h"

#include <memory>
#include <string>
#include <string_view>

namespace ServicesDetail {

template <class Api>
class ApiClient {
public:
    // The shared client: every JSON request, the reachability checks and the services' photo uploads.
    static std::shared_ptr<Platform::Http::HttpClient> GetClient() {
        return ApiClientCore::FetchSharedClient(Api::SharedClient, Api::Texts());
    }
    // The upload client: only UploadFileAsync.
    static std::shared_ptr<Platform::Http::HttpClient> GetPlainClient() {
        return ApiClientCore::FetchUploadClient(Api::UploadClient, Api::Texts());
    }

    // The record as a JSON body; the task is the response, whatever its status, or the error.
    template <Platform::Json::HasFieldTable R>
    static Platform::Task<Platform::Http::HttpResponsePtr> PostJsonAsync(std::string_view relativeUrl, const R& record) {
        return ApiClientCore::SendJson(&GetClient, Platform::Http::HttpMethod::Post, relativeUrl,
                                       Platform::Json::Write(record));
    }
    template <Platform::Json::HasFieldTable R>
    static Platform::Task<Platform::Http::HttpResponsePtr> PutJsonAsync(std::string_view relativeUrl, const R& record) {
        return ApiClientCore::SendJson(&GetClient, Platform::Http::HttpMethod::Put, relativeUrl,
                                       Platform::Json::Write(record));
    }

    // True exactly when ReachabilityPath answers with a success status; any error gives false.
    static Platform::Task<bool> IsServerReachableAsync() {
        return ApiClientCore::IsPathReachableAsync(&GetClient, std::string(ApiConstants::ReachabilityPath));
    }

    // Reads the stream to its end (left open) into byte-array content without a content type.
    static std::shared_ptr<Platform::Http::ByteArrayContent> StreamToContent(Platform::Storage::Stream& stream) {
        return ApiClientCore::StreamToContent(stream);
    }

    // Uploads the photo file at the full path, which must lie in the app's local storage folder, as one unnamed
    // multipart part; true exactly for a success status, false for every failure (a missing file or one
    // outside the storage folder included, which sends nothing).
    static Platform::Task<bool> UploadFileAsync(std::string filePath, std::string firstUrlPart,
                                                std::string secondUrlPart, std::string partHeaderValue) {
        return ApiClientCore::UploadFileAsync(&GetPlainClient, std::move(filePath), std::move(firstUrlPart),
                                              std::move(secondUrlPart), std::move(partHeaderValue));
    }
};

} // namespace ServicesDetail
