#pragma once

// Internal to services: what server access reads from the application and its dependency service.

#include <memory>
#include <optional>
#include <string>

class HttpClientProvider;

namespace ServicesDetail {

// The stored login token as text: the entry of ApiConstants::LoginTokenKey in the current application's
// property dictionary. Nothing when there is no application, no entry, or an entry with an empty text.
std::optional<std::string> StoredLoginToken();

// The dependency service's global instance of HttpClientProvider; none when nothing is registered.
std::shared_ptr<HttpClientProvider> RegisteredHttpClientProvider();

} // namespace ServicesDetail

namespace ServicesDetail {
// FIXME: hooks of the stand-in until Application and DependencyService exist.
void SetStandInLoginToken(std::optional<std::string> token);
void SetStandInProvider(std::shared_ptr<HttpClientProvider> provider);
} // namespace ServicesDetail
