#include "services/PeriodService.h"

#include "services/ApiConstants.h"
#include "services/PrimaryApiClient.h"
#include "services/ResponseReading.h"

using namespace KVAR::ApiModels;
using Platform::Task;
using ServicesDetail::FlagIfSuccess;
using ServicesDetail::ReadIfSuccess;

Task<std::optional<std::vector<KvarRecord07>>> PeriodService::GetQuantitiesAsync() {
    const auto reply = ReadIfSuccess<std::vector<KvarRecord07>>(
        PrimaryApiClient::GetClient()->GetAsync(ApiConstants::QuantitiesPath));
    co_return co_await reply;
}

Task<std::optional<std::vector<PeriodRequest>>> PeriodService::GetPeriodsAsync() {
    const auto reply = ReadIfSuccess<std::vector<PeriodRequest>>(
        PrimaryApiClient::GetClient()->GetAsync(ApiConstants::PeriodsPath));
    co_return co_await reply;
}

Task<bool> PeriodService::SubmitPeriodAsync(PeriodRequest request) {
    const auto reply = FlagIfSuccess(PrimaryApiClient::PutJsonAsync(ApiConstants::SubmitPeriodPath, request));
    co_return co_await reply;
}
