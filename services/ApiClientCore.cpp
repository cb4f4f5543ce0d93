#include "services/ApiClientCore.h"

#include "platform/http/MultipartFormDataContent.h"
#include "platform/http/Uri.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageFile.h"
#include "services/ApiConstants.h"
#include "services/AppServices.h"
#include "services/HttpClientProvider.h"

#include <chrono>
#include <vector>

using namespace Platform::Http;
using Platform::Task;

namespace ServicesDetail {
namespace {

constexpr std::chrono::minutes SharedClientTimeout{2};
constexpr std::size_t CopyBufferSize = 16384;

// The header follows the stored token on every fetch: set when a token is stored, gone when none is.
void RefreshAuthorization(HttpClient& client) {
    // Removed first, so that a token the header cannot carry leaves no stale one behind.
    client.DefaultRequestHeaders().Remove("Authorization");
    if (const auto token = StoredLoginToken())
        client.DefaultRequestHeaders().SetAuthorization(AuthenticationHeaderValue(ApiConstants::AuthorizationScheme, *token));
}

} // namespace

std::string ApiClientCore::BaseAddress() const {
    return baseAddressRoot_() + std::string(ApiConstants::PathSeparator);
}

std::shared_ptr<HttpClient> ApiClientCore::GetClient() {
    std::lock_guard lock(sharedMutex_);
    if (!sharedClient_) {
        std::shared_ptr<HttpClient> client;
        if (const auto provider = RegisteredHttpClientProvider())
            client = provider->CreateClient();
        if (!client) {
            auto handler = std::make_shared<HttpClientHandler>();
            handler->AutomaticDecompression = DecompressionMethods::GZip | DecompressionMethods::Deflate;
            client = std::make_shared<HttpClient>(handler);
        }
        client->SetTimeout(SharedClientTimeout);
        client->SetBaseAddress(BaseAddress());
        auto& headers = client->DefaultRequestHeaders();
        headers.Accept().Clear();
        headers.Accept().Add(MediaTypeWithQualityHeaderValue(ApiConstants::JsonMediaType));
        headers.Add(ApiConstants::ServerHeaderName, serverHeaderValue_);
        headers.Add(ApiConstants::CommonHeaderName, ApiConstants::DefaultHeaderValue);
        // Kept only once fully set up: a set-up that failed is tried again by the next fetch.
        sharedClient_ = std::move(client);
    }
    RefreshAuthorization(*sharedClient_);
    return sharedClient_;
}

std::shared_ptr<HttpClient> ApiClientCore::GetPlainClient() {
    std::lock_guard lock(uploadMutex_);
    if (!uploadClient_) {
        auto client = std::make_shared<HttpClient>();
        client->SetBaseAddress(BaseAddress());
        client->DefaultRequestHeaders().Accept().Clear();
        client->DefaultRequestHeaders().Add(ApiConstants::ServerHeaderName, serverHeaderValue_);
        uploadClient_ = std::move(client);
    }
    RefreshAuthorization(*uploadClient_);
    return uploadClient_;
}

Task<HttpResponsePtr> ApiClientCore::SendJson(HttpMethod method, std::string_view relativeUrl, std::string json) {
    try {
        auto content = std::make_shared<StringContent>(json, "utf-8", ApiConstants::JsonMediaType);
        HttpRequestMessage request;
        request.Method = method;
        request.RequestUri = std::string(relativeUrl);
        request.Content = std::move(content);
        return GetClient()->SendAsync(request);
    } catch (...) {
        return Task<HttpResponsePtr>::FromException(std::current_exception());
    }
}

Task<bool> ApiClientCore::IsPathReachableAsync(std::string path) {
    bool reachable = false;
    try {
        const auto response = co_await GetClient()->GetAsync(path);
        reachable = response->IsSuccessStatusCode();
    } catch (...) {
        reachable = false;
    }
    co_return reachable;
}

std::shared_ptr<ByteArrayContent> ApiClientCore::StreamToContent(Platform::Storage::Stream& stream) {
    std::vector<std::uint8_t> buffer(CopyBufferSize);
    std::vector<std::uint8_t> bytes;
    while (const std::size_t read = stream.Read(buffer)) {
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read));
    }
    return std::make_shared<ByteArrayContent>(std::move(bytes));
}

Task<bool> ApiClientCore::UploadFileAsync(std::string filePath, std::string firstUrlPart, std::string secondUrlPart,
                                          std::string partHeaderValue) {
    bool uploaded = false;
    try {
        const auto file = co_await Platform::Storage::FileSystem::Current().GetFileFromPathAsync(filePath);
        // The open is waited for on this thread, as the storage component's callers do.
        const auto stream = file->OpenAsync(Platform::Storage::FileAccess::Read).Result();
        auto part = StreamToContent(*stream);
        stream->Close();
        part->Headers().SetContentType(MediaTypeHeaderValue(ApiConstants::PhotoMediaType));
        part->Headers().Add(ApiConstants::UploadPartHeaderName, partHeaderValue);

        const std::string fileName = filePath.substr(filePath.rfind('/') + 1);
        auto form = std::make_shared<MultipartFormDataContent>();
        form->Add(std::move(part));

        const auto client = GetPlainClient();
        const std::string url = std::string(ApiConstants::UploadUrlPrefix) + Uri::EscapeDataString(fileName) +
                                std::string(ApiConstants::UploadUrlInfix1) + Uri::EscapeDataString(firstUrlPart) +
                                std::string(ApiConstants::UploadUrlInfix2) + Uri::EscapeDataString(secondUrlPart);
        const auto response = co_await client->PostAsync(url, std::move(form));
        uploaded = response->IsSuccessStatusCode();
    } catch (...) {
        uploaded = false;
    }
    co_return uploaded;
}

} // namespace ServicesDetail
