#pragma once

#include <string>
#include <string_view>

namespace Sandbox {

enum class ContentCoding { Identity, Gzip, Deflate };

// The coding to answer with for this Accept-Encoding value: gzip when accepted, else deflate, else none.
[[nodiscard]] ContentCoding ChooseContentCoding(std::string_view acceptEncoding);

// gzip (RFC 1952) or deflate (the zlib format of RFC 1950, as HTTP's "deflate" coding means).
[[nodiscard]] std::string Encode(ContentCoding coding, std::string_view data);

} // namespace Sandbox
