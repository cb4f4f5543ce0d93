#include "services/PrimaryApiClient.h"

#include "services/ApiClientCore.h"
#include "services/ApiConstants.h"
#include "services/ApiSettings.h"

using namespace Platform::Http;
using Platform::Task;

namespace {

ServicesDetail::ApiClientCore& Core() {
    static ServicesDetail::ApiClientCore core(&PrimaryApiSettings::BaseAddressRoot,
                                              ApiConstants::PrimaryServerHeaderValue);
    return core;
}

} // namespace

std::shared_ptr<HttpClient> PrimaryApiClient::GetClient() {
    return Core().GetClient();
}

std::shared_ptr<HttpClient> PrimaryApiClient::GetPlainClient() {
    return Core().GetPlainClient();
}

Task<HttpResponsePtr> PrimaryApiClient::SendJson(HttpMethod method, std::string_view relativeUrl, std::string json) {
    return Core().SendJson(method, relativeUrl, std::move(json));
}

Task<bool> PrimaryApiClient::IsServerReachableAsync() {
    return Core().IsPathReachableAsync(std::string(ApiConstants::ReachabilityPath));
}

std::shared_ptr<ByteArrayContent> PrimaryApiClient::StreamToContent(Platform::Storage::Stream& stream) {
    return ServicesDetail::ApiClientCore::StreamToContent(stream);
}

Task<bool> PrimaryApiClient::UploadFileAsync(std::string filePath, std::string firstUrlPart, std::string secondUrlPart,
                                             std::string partHeaderValue) {
    return Core().UploadFileAsync(std::move(filePath), std::move(firstUrlPart), std::move(secondUrlPart),
                                  std::move(partHeaderValue));
}
