/*
 * Reads and measures bodies through their segment lists. WriteTo lays a content out as views in an
 * HttpBody, and the length, text, byte and JSON readers each build such a layout and walk it. The
 * views point into the content or the HttpBody, so both must outlive their use.
 */
#include "platform/http/HttpContent.h"

#include "platform/core/Text.h"

namespace Platform::Http {

std::uint64_t HttpBody::Length() const {
    std::uint64_t length = 0;
    for (const auto segment : Segments)
        length += segment.size();
    return length;
}

std::string HttpBody::ToString() const {
    std::string text;
    text.reserve(Length());
    for (const auto segment : Segments)
        text += segment;
    return text;
}

std::uint64_t HttpContent::Length() const {
    HttpBody body;
    WriteTo(body);
    return body.Length();
}

Task<std::string> HttpContent::ReadAsStringAsync() const {
    HttpBody body;
    WriteTo(body);
    return Task<std::string>::FromResult(body.ToString());
}

Task<std::vector<std::uint8_t>> HttpContent::ReadAsByteArrayAsync() const {
    HttpBody body;
    WriteTo(body);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(body.Length());
    for (const auto segment : body.Segments)
        bytes.insert(bytes.end(), segment.begin(), segment.end());
    return Task<std::vector<std::uint8_t>>::FromResult(std::move(bytes));
}

std::string_view HttpContent::JsonText(HttpBody& body, std::string& joined) const {
    const auto type = headers_.ContentType();
    const std::string mediaType = type ? type->MediaType() : "";
    // The size test asks for something before the suffix: "application/problem+json" passes, a
    // bare "+json" does not.
    const bool isJson = mediaType == "application/json" || mediaType == "text/json" ||
                        (mediaType.size() > 5 && mediaType.ends_with("+json"));
    if (!isJson) {
        throw UnsupportedMediaTypeException("cannot read JSON from content of media type '" +
                                            (type ? mediaType : std::string("(none)")) + "'");
    }
    WriteTo(body);
    // A single piece is returned as a view without copying. The result may point into the content,
    // `body` or `joined`, so the caller must keep all three while it parses.
    if (body.Segments.size() <= 1)
        return body.Segments.empty() ? std::string_view() : body.Segments.front();
    joined = body.ToString();
    return joined;
}

// Lets an optional list tell null from a list before parsing: " null " matches, "Null" and "[]" do
// not.
bool HttpContent::IsJsonNull(std::string_view text) {
    // JSON's white space is the four blanks of LineBlanks.
    return Platform::Text::Trim(text, Platform::Text::LineBlanks) == "null";
}

void ByteArrayContent::WriteTo(HttpBody& body) const {
    // Empty bytes add no segment, which JsonText then reads as an empty text.
    if (!bytes_.empty())
        body.AppendView(std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()));
}

// The bytes are stored unconverted, so charSet must name the encoding the text already has.
StringContent::StringContent(std::string_view text, std::string_view charSet, std::string_view mediaType)
    : ByteArrayContent(std::vector<std::uint8_t>(text.begin(), text.end())) {
    headers_.SetContentType(MediaTypeHeaderValue(mediaType, std::string(charSet)));
}

} // namespace Platform::Http
