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
    // A copy taken under the dictionary's lock: the login screens write it on the UI thread meanwhile.
    const auto entry = application->Properties().TryGetValue(ApiConstants::LoginTokenKey);
    if (!entry)
        return std::nullopt;
    std::string token = Platform::Forms::ToText(*entry);
    if (token.empty())
        return std::nullopt;
    return token;
}

std::shared_ptr<HttpClientProvider> RegisteredHttpClientProvider() {
    return Platform::Forms::DependencyService::Get<HttpClientProvider>(
        Platform::Forms::DependencyFetchTarget::GlobalInstance);
}

} // namespace ServicesDetail
