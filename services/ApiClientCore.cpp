#include "services/ApiClientCore.h"

#include "platform/http/MultipartFormDataContent.h"
#include "platform/http/Uri.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageFile.h"
#include "platform/storage/StorageFolder.h"
#include "services/ApiConstants.h"
#include "services/AppServices.h"
#include "services/HttpClientProvider.h"

#include <chrono>
#include <optional>
#include <vector>

using namespace Platform::Http;
using Platform::Task;

namespace ServicesDetail {
namespace {

constexpr std::chrono::minutes SharedClientTimeout{2};
constexpr std::size_t CopyBufferSize = 16384;

// The header follows the stored token on every fetch: set when a token is stored, gone when none is.
// NOTE: the new value is built before the header is touched and then put in place of the old one in one
// step, so a request sent from another thread meanwhile carries either the old token or the new one, never
// none. A token that cannot be a header value still takes the old one away, then fails the fetch.
void RefreshAuthorization(HttpClient& client) {
    auto& headers = client.DefaultRequestHeaders();
    const auto token = StoredLoginToken();
    if (!token) {
        headers.SetAuthorization(std::nullopt);
        return;
    }
    std::optional<AuthenticationHeaderValue> value;
    try {
        value.emplace(ApiConstants::AuthorizationScheme, *token);
    } catch (...) {
        headers.SetAuthorization(std::nullopt);
        throw;
    }
    headers.SetAuthorization(value);
}

std::string BaseAddress(const ServerTexts& server) {
    return server.BaseAddressRoot() + std::string(ApiConstants::PathSeparator);
}

} // namespace

std::string EscapePathSegment(std::string_view text) {
    // Dots are unreserved and stay as they are, but a segment of dots alone would be read as "here" or "one
    // up" on the way to the server; encoded, it stays a name.
    if (!text.empty() && text.find_first_not_of('.') == std::string_view::npos) {
        std::string escaped;
        for (std::size_t i = 0; i < text.size(); ++i)
            escaped += "%2E";
        return escaped;
    }
    return Uri::EscapeDataString(text);
}

std::shared_ptr<HttpClient> ApiClientCore::FetchSharedClient(ClientHolder& holder, const ServerTexts& server) {
    std::lock_guard lock(holder.mutex_);
    if (!holder.client_) {
        std::shared_ptr<HttpClient> client;
        if (const auto provider = RegisteredHttpClientProvider())
            client = provider->CreateClient();
        if (!client) {
            auto handler = std::make_shared<HttpClientHandler>();
            handler->AutomaticDecompression = DecompressionMethods::GZip | DecompressionMethods::Deflate;
            client = std::make_shared<HttpClient>(handler);
        }
        client->SetTimeout(SharedClientTimeout);
        client->SetBaseAddress(BaseAddress(server));
        auto& headers = client->DefaultRequestHeaders();
        headers.Accept().Clear();
        headers.Accept().Add(MediaTypeWithQualityHeaderValue(ApiConstants::JsonMediaType));
        headers.Add(ApiConstants::ServerHeaderName, server.ServerHeaderValue);
        headers.Add(ApiConstants::CommonHeaderName, server.DefaultHeaderValue);
        // Kept only once fully set up: a set-up that failed is tried again by the next fetch.
        holder.client_ = std::move(client);
    }
    RefreshAuthorization(*holder.client_);
    return holder.client_;
}

std::shared_ptr<HttpClient> ApiClientCore::FetchUploadClient(ClientHolder& holder, const ServerTexts& server) {
    std::lock_guard lock(holder.mutex_);
    if (!holder.client_) {
        auto client = std::make_shared<HttpClient>();
        client->SetBaseAddress(BaseAddress(server));
        client->DefaultRequestHeaders().Accept().Clear();
        client->DefaultRequestHeaders().Add(ApiConstants::ServerHeaderName, server.ServerHeaderValue);
        holder.client_ = std::move(client);
    }
    RefreshAuthorization(*holder.client_);
    return holder.client_;
}

Task<HttpResponsePtr> ApiClientCore::SendJson(Fetch sharedClient, HttpMethod method, std::string_view relativeUrl,
                                              std::string json) {
    try {
        auto content = std::make_shared<StringContent>(json, "utf-8", ApiConstants::JsonMediaType);
        HttpRequestMessage request;
        request.Method = method;
        request.RequestUri = std::string(relativeUrl);
        request.Content = std::move(content);
        return sharedClient()->SendAsync(request);
    } catch (...) {
        return Task<HttpResponsePtr>::FromException(std::current_exception());
    }
}

Task<bool> ApiClientCore::IsPathReachableAsync(Fetch sharedClient, std::string path) {
    bool reachable = false;
    try {
        const auto reply = sharedClient()->GetAsync(path);
        const auto response = co_await reply;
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

Task<bool> ApiClientCore::UploadFileAsync(Fetch uploadClient, std::string filePath, std::string firstUrlPart,
                                          std::string secondUrlPart, std::string partHeaderValue) {
    bool uploaded = false;
    try {
        // Asked of the local storage folder: a path that leads anywhere else is refused before anything is read.
        const auto folder = Platform::Storage::FileSystem::Current().LocalStorage();
        const auto opening = folder->GetFileFromPathAsync(filePath);
        const auto file = co_await opening;
        // The open is waited for on this thread, as the storage component's callers do.
        const auto stream = file->OpenAsync(Platform::Storage::FileAccess::Read).Result();
        auto part = StreamToContent(*stream);
        stream->Close();
        part->Headers().SetContentType(MediaTypeHeaderValue(ApiConstants::PhotoMediaType));
        part->Headers().Add(ApiConstants::UploadPartHeaderName, partHeaderValue);

        const std::string fileName = filePath.substr(filePath.rfind('/') + 1);
        auto form = std::make_shared<MultipartFormDataContent>();
        form->Add(std::move(part));

        const auto client = uploadClient();
        const std::string url = std::string(ApiConstants::UploadUrlPrefix) + EscapePathSegment(fileName) +
                                std::string(ApiConstants::UploadUrlInfix1) + EscapePathSegment(firstUrlPart) +
                                std::string(ApiConstants::UploadUrlInfix2) + EscapePathSegment(secondUrlPart);
        const auto reply = client->PostAsync(url, std::move(form));
        const auto response = co_await reply;
        uploaded = response->IsSuccessStatusCode();
    } catch (...) {
        uploaded = false;
    }
    co_return uploaded;
}

} // namespace ServicesDetail
