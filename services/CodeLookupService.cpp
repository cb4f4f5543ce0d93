#include "services/CodeLookupService.h"

#include "platform/core/Log.h"
#include "services/ApiConstants.h"
#include "services/ResponseReading.h"
#include "services/SecondaryApiClient.h"

using Cargomind::ApiModels::CodeLookupResult;
using Platform::Task;

namespace {

Task<std::optional<CodeLookupResult>> Lookup(std::string_view prefix, const std::string& code) {
    auto client = SecondaryApiClient::GetClient();
    return ServicesDetail::ReadIfSuccess<CodeLookupResult>(
        client->GetAsync(std::string(prefix) + ServicesDetail::EscapePathSegment(code)));
}

} // namespace

Task<std::optional<CodeLookupResult>> CodeLookupService::GetByCodeAsync(std::string code) {
    std::optional<CodeLookupResult> result;
    try {
        const auto lookup = Lookup(ApiConstants::CodeLookupPathPrefix, code);
        result = co_await lookup;
    } catch (...) {
        result.reset();
    }
    co_return result;
}

Task<std::optional<CodeLookupResult>> CodeLookupService::GetByCodeAlternateAsync(std::string code) {
    std::optional<CodeLookupResult> result;
    std::exception_ptr error;
    try {
        const auto lookup = Lookup(ApiConstants::CodeLookupAlternatePathPrefix, code);
        result = co_await lookup;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        Platform::Log::WriteLine("CodeLookupService: the look-up of code '" + code + "' failed:");
        Platform::Log::WriteLine(error);
    }
    co_return result;
}
