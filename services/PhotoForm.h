#pragma once

// Internal to services: the multipart body of the services' photo uploads.

#include "platform/http/MultipartFormDataContent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ServicesDetail {

// Two unnamed parts in this order: the photo's bytes as PhotoMediaType, then the text as UTF-8 plain text.
// The photo is moved in, so its bytes are held once.
std::shared_ptr<Platform::Http::MultipartFormDataContent> MakePhotoForm(std::vector<std::uint8_t> photo,
                                                                        const std::string& text);

} // namespace ServicesDetail
