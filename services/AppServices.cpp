#include "services/AppServices.h"

#include "platform/forms/Application.h"
#include "platform/forms/DependencyService.h"
#include "services/ApiConstants.h"
#include "services/HttpClientProvider.h"

namespace ServicesDetail {

std::optional<std::string> StoredLoginToken() {
    auto* application = Platform::Forms::Application::Current();
    if (!application)
        return std::nullopt;
    const auto& properties = application->Properties();
    const auto entry = properties.find(ApiConstants::LoginTokenKey);
    if (entry == properties.end())
        return std::nullopt;
    std::string token = Platform::Forms::ToText(entry->second);
    if (token.empty())
        return std::nullopt;
    return token;
}

std::shared_ptr<HttpClientProvider> RegisteredHttpClientProvider() {
    return Platform::Forms::DependencyService::Get<HttpClientProvider>(
        Platform::Forms::DependencyFetchTarget::GlobalInstance);
}

} // namespace ServicesDetail
