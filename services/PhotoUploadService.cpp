#include "services/PhotoUploadService.h"

#include "platform/http/Uri.h"
#include "services/ApiConstants.h"
#include "services/PhotoForm.h"
#include "services/ResponseReading.h"
#include "services/SecondaryApiClient.h"

using Platform::Http::Uri;
using Platform::Task;

Task<bool> PhotoUploadService::UploadPhotoAsync(std::string recordKey, std::vector<std::uint8_t> photo,
                                                std::string category) {
    auto form = ServicesDetail::MakePhotoForm(std::move(photo), recordKey);
    auto client = SecondaryApiClient::GetClient();
    const std::string path = std::string(ApiConstants::PhotoUploadPathPrefix) + Uri::EscapeDataString(recordKey) +
                             std::string(ApiConstants::PathSeparator) + Uri::EscapeDataString(category);
    co_return co_await ServicesDetail::FlagIfSuccess(client->PostAsync(path, std::move(form)));
}
