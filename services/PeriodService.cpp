#include "services/PeriodService.h"

#include "services/ApiConstants.h"
#include "services/PrimaryApiClient.h"
#include "services/ResponseReading.h"

using namespace KVAR::ApiModels;
using Platform::Task;
using ServicesDetail::FlagIfSuccess;
using ServicesDetail::ReadIfSuccess;

Task<std::optional<std::vector<KvarRecord07>>> PeriodService::GetQuantitiesAsync() {
    co_return co_await ReadIfSuccess<std::vector<KvarRecord07>>(
        PrimaryApiClient::GetClient()->GetAsync(ApiConstants::QuantitiesPath));
}

Task<std::optional<std::vector<PeriodRequest>>> PeriodService::GetPeriodsAsync() {
    co_return co_await ReadIfSuccess<std::vector<PeriodRequest>>(
        PrimaryApiClient::GetClient()->GetAsync(ApiConstants::PeriodsPath));
}

Task<bool> PeriodService::SubmitPeriodAsync(PeriodRequest request) {
    co_return co_await FlagIfSuccess(PrimaryApiClient::PutJsonAsync(ApiConstants::SubmitPeriodPath, request));
}
