#pragma once

// Internal to services: what server access reads from the application and its dependency service.

#include <memory>
#include <optional>
#include <string>

class HttpClientProvider;

namespace ServicesDetail {

// The stored login token as text: the entry of ApiConstants::LoginTokenKey in the current application's
// property dictionary. Nothing when there is no application, no entry, or an entry whose text is empty.
std::optional<std::string> StoredLoginToken();

// The dependency service's global instance of HttpClientProvider; none when nothing is registered.
std::shared_ptr<HttpClientProvider> RegisteredHttpClientProvider();

} // namespace ServicesDetail
