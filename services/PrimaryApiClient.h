#pragma once

#include "platform/http/HttpClient.h"
#include "platform/json/JsonWriter.h"
#include "platform/storage/Stream.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <string>
#include <string_view>

// The KVAR server's two clients and request helpers. The shared client (GetClient) carries every JSON request,
// the reachability check and the services' photo uploads; the upload client (GetPlainClient) carries only
// UploadFileAsync. Each is created at its first fetch and kept for the life of the process; every fetch brings
// its Authorization header up to date with the stored login token. Safe to call from any thread.
class PrimaryApiClient {
public:
    static std::shared_ptr<Platform::Http::HttpClient> GetClient();
    static std::shared_ptr<Platform::Http::HttpClient> GetPlainClient();

    // The record as a JSON body; the task is the response, whatever its status, or the error.
    template <Platform::Json::HasFieldTable R>
    static Platform::Task<Platform::Http::HttpResponsePtr> PostJsonAsync(std::string_view relativeUrl, const R& record) {
        return SendJson(Platform::Http::HttpMethod::Post, relativeUrl, Platform::Json::Write(record));
    }
    template <Platform::Json::HasFieldTable R>
    static Platform::Task<Platform::Http::HttpResponsePtr> PutJsonAsync(std::string_view relativeUrl, const R& record) {
        return SendJson(Platform::Http::HttpMethod::Put, relativeUrl, Platform::Json::Write(record));
    }

    // True exactly when ReachabilityPath answers with a success status; any error gives false.
    static Platform::Task<bool> IsServerReachableAsync();

    // Reads the stream to its end (left open) into byte-array content without a content type.
    static std::shared_ptr<Platform::Http::ByteArrayContent> StreamToContent(Platform::Storage::Stream& stream);

    // Uploads the photo file at the full path as one unnamed multipart part; true exactly for a success
    // status, false for every failure (a missing file included).
    static Platform::Task<bool> UploadFileAsync(std::string filePath, std::string firstUrlPart,
                                                std::string secondUrlPart, std::string partHeaderValue);

private:
    static Platform::Task<Platform::Http::HttpResponsePtr> SendJson(Platform::Http::HttpMethod method,
                                                                    std::string_view relativeUrl, std::string json);
};
