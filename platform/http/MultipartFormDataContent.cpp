/*
 * Frames a list of parts as one multipart/form-data body. The boundary is checked and announced in
 * Content-Type at construction; WriteTo later puts the same boundary around each part, in the
 * order they were added.
 */
#include "platform/http/MultipartFormDataContent.h"

#include <algorithm>
#include <random>

namespace Platform::Http {
namespace {

// 32 hex digits carry 128 random bits, which makes a clash with a part's bytes very unlikely.
std::string RandomBoundary() {
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device source;
    std::string boundary;
    for (int i = 0; i < 32; ++i)
        boundary += digits[source() % 16];
    return boundary;
}

bool IsBoundaryChar(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("'()+_,-./:=? ").find(c) != std::string_view::npos;
}

} // namespace

MultipartFormDataContent::MultipartFormDataContent() : MultipartFormDataContent(RandomBoundary()) {}

MultipartFormDataContent::MultipartFormDataContent(std::string boundary) : boundary_(std::move(boundary)) {
    const bool valid = !boundary_.empty() && boundary_.size() <= 70 && boundary_.back() != ' ' &&
                       std::all_of(boundary_.begin(), boundary_.end(), IsBoundaryChar);
    if (!valid)
        throw HeaderFormatException("invalid multipart boundary '" + boundary_ + "'");
    // These characters would end or confuse an unquoted parameter: a:b is sent as "a:b" in quotes.
    // No permitted character is a quote or backslash, so nothing needs escaping.
    const bool needsQuotes = boundary_.find_first_of("'()+,/:=? ") != std::string::npos;
    headers_.Add("Content-Type",
                 "multipart/form-data; boundary=" + (needsQuotes ? "\"" + boundary_ + "\"" : boundary_));
}

void MultipartFormDataContent::Add(std::shared_ptr<HttpContent> part) {
    // Refused here because WriteTo dereferences each part unchecked.
    if (!part)
        throw std::invalid_argument("a multipart part cannot be null");
    parts_.push_back(std::move(part));
}

void MultipartFormDataContent::WriteTo(HttpBody& body) const {
    for (const auto& part : parts_) {
        std::string head = "--" + boundary_ + "\r\n";
        const auto headers = part->Headers().Entries();
        if (!part->Headers().Contains("Content-Disposition"))
            head += "Content-Disposition: form-data\r\n";
        for (const auto& [name, value] : headers)
            head += name + ": " + value + "\r\n";
        head += "\r\n";
        body.AppendText(std::move(head));
        // The part adds views of its own bytes, so only the framing text is stored in `body`.
        part->WriteTo(body);
        body.AppendText("\r\n");
    }
    // The trailing "--" marks the end; with no parts this line is the whole body.
    body.AppendText("--" + boundary_ + "--\r\n");
}

} // namespace Platform::Http
