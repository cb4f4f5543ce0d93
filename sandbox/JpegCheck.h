#pragma once

#include <string_view>

namespace Sandbox {

// True when the bytes are one whole JPEG stream: start and end markers in place, and a header that parses and
// names a picture size.
[[nodiscard]] bool IsJpeg(std::string_view bytes);

} // namespace Sandbox
