/*
 * Builds a received response and turns a status outside 200 to 299 into an exception on request.
 */
#include "platform/http/HttpResponseMessage.h"

namespace Platform::Http {

// A null content becomes an empty one, which lets Content() dereference without a check.
HttpResponseMessage::HttpResponseMessage(int statusCode, std::string reasonPhrase, HttpHeaders headers,
                                         std::shared_ptr<HttpContent> content)
    : statusCode_(statusCode), reasonPhrase_(std::move(reasonPhrase)), headers_(std::move(headers)),
      content_(content ? std::move(content) : std::make_shared<ByteArrayContent>(std::vector<std::uint8_t>())) {}

void HttpResponseMessage::EnsureSuccessStatusCode() const {
    if (IsSuccessStatusCode())
        return;
    // Gives "...success: 404 (Not Found).", or "...success: 404." without a reason phrase.
    std::string message = "Response status code does not indicate success: " + std::to_string(statusCode_);
    if (!reasonPhrase_.empty())
        message += " (" + reasonPhrase_ + ")";
    throw HttpRequestException(message + ".", statusCode_);
}

} // namespace Platform::Http
