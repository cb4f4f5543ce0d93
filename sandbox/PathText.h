#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sandbox {

// Splits a request path at '/' and decodes each segment's percent-escapes, so that an encoded '/' stays inside
// its segment. Empty segments are kept. Returns nothing when an escape is malformed.
[[nodiscard]] std::optional<std::vector<std::string>> DecodePathSegments(std::string_view path);

// The segments after `prefix` (e.g. {"api"}), or nothing when the path does not start with it.
[[nodiscard]] std::optional<std::vector<std::string>> SegmentsUnder(std::string_view path,
                                                                    const std::vector<std::string>& prefix);

// The value of a hex digit, or -1.
[[nodiscard]] int HexDigitValue(char c);

// The decimal text of a 32-bit integer, the whole text and nothing else.
[[nodiscard]] std::optional<int> ParseInt32(std::string_view text);

} // namespace Sandbox
