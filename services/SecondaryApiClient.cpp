#include "services/SecondaryApiClient.h"

#include "services/ApiClientCore.h"
#include "services/ApiConstants.h"
#include "services/ApiSettings.h"

using namespace Platform::Http;
using Platform::Task;

namespace {

ServicesDetail::ApiClientCore& Core() {
    static ServicesDetail::ApiClientCore core(&SecondaryApiSettings::BaseAddressRoot,
                                              ApiConstants::SecondaryServerHeaderValue);
    return core;
}

} // namespace

std::shared_ptr<HttpClient> SecondaryApiClient::GetClient() {
    return Core().GetClient();
}

std::shared_ptr<HttpClient> SecondaryApiClient::GetPlainClient() {
    return Core().GetPlainClient();
}

Task<HttpResponsePtr> SecondaryApiClient::SendJson(HttpMethod method, std::string_view relativeUrl, std::string json) {
    return Core().SendJson(method, relativeUrl, std::move(json));
}

Task<bool> SecondaryApiClient::IsServerReachableAsync() {
    return Core().IsPathReachableAsync(std::string(ApiConstants::ReachabilityPath));
}

std::shared_ptr<ByteArrayContent> SecondaryApiClient::StreamToContent(Platform::Storage::Stream& stream) {
    return ServicesDetail::ApiClientCore::StreamToContent(stream);
}

Task<bool> SecondaryApiClient::UploadFileAsync(std::string filePath, std::string firstUrlPart, std::string secondUrlPart,
                                             std::string partHeaderValue) {
    return Core().UploadFileAsync(std::move(filePath), std::move(firstUrlPart), std::move(secondUrlPart),
                                  std::move(partHeaderValue));
}

Task<bool> SecondaryApiClient::IsAlternatePathReachableAsync() {
    return Core().IsPathReachableAsync(std::string(ApiConstants::AlternateReachabilityPath));
}
