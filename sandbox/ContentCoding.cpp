#include "sandbox/ContentCoding.h"

#include "platform/core/Text.h"

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

namespace Sandbox {
namespace {

// True when the list names the coding with a quality other than 0.
bool Accepts(std::string_view list, std::string_view coding) {
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string item = Platform::Text::AsciiLower(list.substr(start, end - start));
        const auto semicolon = item.find(';');
        const std::string_view name =
            Platform::Text::Trim(std::string_view(item).substr(0, semicolon), Platform::Text::SpaceAndTab);
        if (name == coding) {
            if (semicolon == std::string::npos)
                return true;
            const auto q = item.find("q=", semicolon);
            return q == std::string::npos || std::strtod(item.c_str() + q + 2, nullptr) > 0.0;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

ContentCoding ChooseContentCoding(std::string_view acceptEncoding) {
    if (Accepts(acceptEncoding, "gzip"))
        return ContentCoding::Gzip;
    if (Accepts(acceptEncoding, "deflate"))
        return ContentCoding::Deflate;
    return ContentCoding::Identity;
}

std::string Encode(ContentCoding coding, std::string_view data) {
    if (coding == ContentCoding::Identity)
        return std::string(data);
    z_stream stream{};
    const int windowBits = coding == ContentCoding::Gzip ? 15 + 16 : 15;
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib deflateInit2 failed");
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("zlib deflate failed");
    return out;
}

} // namespace Sandbox
