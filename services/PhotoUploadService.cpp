#include "services/PhotoUploadService.h"

#include "services/ApiConstants.h"
#include "services/PhotoForm.h"
#include "services/ResponseReading.h"
#include "services/SecondaryApiClient.h"

using Platform::Task;
using ServicesDetail::EscapePathSegment;

Task<bool> PhotoUploadService::UploadPhotoAsync(std::string recordKey, std::vector<std::uint8_t> photo,
                                                std::string category) {
    auto form = ServicesDetail::MakePhotoForm(std::move(photo), recordKey);
    auto client = SecondaryApiClient::GetClient();
    const std::string path = std::string(ApiConstants::PhotoUploadPathPrefix) + EscapePathSegment(recordKey) +
                             std::string(ApiConstants::PathSeparator) + EscapePathSegment(category);
    const auto reply = ServicesDetail::FlagIfSuccess(client->PostAsync(path, std::move(form)));
    co_return co_await reply;
}
