#include "services/ItemService.h"

#include "services/ApiConstants.h"
#include "services/PrimaryApiClient.h"
#include "services/ResponseReading.h"

#include <string>

using namespace KVAR::ApiModels;
using Platform::Task;
using ServicesDetail::FlagIfSuccess;
using ServicesDetail::ReadIfSuccess;

namespace {

std::string WithId(std::string_view prefix, std::int32_t id) {
    return std::string(prefix) + std::to_string(id);
}

} // namespace

// Hands out the reading's own task: awaiting it here would copy the whole list once more.
Task<std::optional<std::vector<ItemRecord>>> ItemService::GetItemsAsync() {
    try {
        return ReadIfSuccess<std::vector<ItemRecord>>(PrimaryApiClient::GetClient()->GetAsync(ApiConstants::ItemsPath));
    } catch (...) {
        return Task<std::optional<std::vector<ItemRecord>>>::FromException(std::current_exception());
    }
}

Task<std::optional<ItemRecord>> ItemService::GetItemAsync(std::int32_t id) {
    auto client = PrimaryApiClient::GetClient();
    const auto reply = ReadIfSuccess<ItemRecord>(client->GetAsync(WithId(ApiConstants::ItemPathPrefix, id)));
    co_return co_await reply;
}

Task<bool> ItemService::PostActionOneAsync(std::int32_t id) {
    auto client = PrimaryApiClient::GetClient();
    const auto reply = FlagIfSuccess(client->PostAsync(WithId(ApiConstants::ItemActionOnePathPrefix, id), nullptr));
    co_return co_await reply;
}

Task<bool> ItemService::PostActionTwoAsync(std::int32_t id) {
    auto client = PrimaryApiClient::GetClient();
    const auto reply = FlagIfSuccess(client->PostAsync(WithId(ApiConstants::ItemActionTwoPathPrefix, id), nullptr));
    co_return co_await reply;
}
