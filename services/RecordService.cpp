#include "services/RecordService.h"

#include "services/ApiConstants.h"
#include "services/PhotoForm.h"
#include "services/ResponseReading.h"
#include "services/SecondaryApiClient.h"

#include <string>

using namespace Cargomind::ApiModels;
using Platform::Task;
using ServicesDetail::FlagIfSuccess;
using ServicesDetail::ReadIfSuccess;

Task<std::optional<std::vector<RecordEntry>>> RecordService::GetRecordsAsync(std::int32_t number) {
    auto client = SecondaryApiClient::GetClient();
    const auto reply = ReadIfSuccess<std::vector<RecordEntry>>(
        client->GetAsync(std::string(ApiConstants::RecordsPathPrefix) + std::to_string(number)));
    co_return co_await reply;
}

Task<bool> RecordService::UploadPhotoAsync(std::int32_t recordId, std::vector<std::uint8_t> photo) {
    auto form = ServicesDetail::MakePhotoForm(std::move(photo), std::to_string(recordId));
    auto client = SecondaryApiClient::GetClient();
    const auto reply = FlagIfSuccess(client->PostAsync(ApiConstants::RecordPhotoPath, std::move(form)));
    co_return co_await reply;
}
