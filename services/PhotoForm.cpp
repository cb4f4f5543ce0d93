#include "services/PhotoForm.h"

#include "services/ApiConstants.h"

using namespace Platform::Http;

namespace ServicesDetail {

std::shared_ptr<MultipartFormDataContent> MakePhotoForm(std::vector<std::uint8_t> photo, const std::string& text) {
    auto photoPart = std::make_shared<ByteArrayContent>(std::move(photo));
    photoPart->Headers().SetContentType(MediaTypeHeaderValue(ApiConstants::PhotoMediaType));
    auto form = std::make_shared<MultipartFormDataContent>();
    form->Add(std::move(photoPart));
    form->Add(std::make_shared<StringContent>(text));
    return form;
}

} // namespace ServicesDetail
