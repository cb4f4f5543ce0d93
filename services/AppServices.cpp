#include "services/AppServices.h"

#include "services/HttpClientProvider.h"

#include <mutex>

// FIXME: stands in for the application's property dictionary and the dependency service until the element
// model provides Application and DependencyService; only these two functions and the hooks below change then.
namespace ServicesDetail {
namespace {

struct StandIn {
    std::mutex mutex;
    std::optional<std::string> token;
    std::shared_ptr<HttpClientProvider> provider = std::make_shared<HttpClientProvider>();
};

StandIn& State() {
    static StandIn state;
    return state;
}

} // namespace

std::optional<std::string> StoredLoginToken() {
    std::lock_guard lock(State().mutex);
    if (!State().token || State().token->empty())
        return std::nullopt;
    return State().token;
}

std::shared_ptr<HttpClientProvider> RegisteredHttpClientProvider() {
    std::lock_guard lock(State().mutex);
    return State().provider;
}

void SetStandInLoginToken(std::optional<std::string> token) {
    std::lock_guard lock(State().mutex);
    State().token = std::move(token);
}

void SetStandInProvider(std::shared_ptr<HttpClientProvider> provider) {
    std::lock_guard lock(State().mutex);
    State().provider = std::move(provider);
}

} // namespace ServicesDetail
