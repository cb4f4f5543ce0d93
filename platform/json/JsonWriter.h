#pragma once

#include "platform/json/FieldTable.h"

#include <string>
#include <vector>

namespace Platform::Json {

// Writing records as JSON text: one object per record with every field in declaration order (read-only
// ones too), null for an absent text, record or list, decimals in their exact invariant text, date-times
// as ISO 8601 without offset. Compact: no white space.

namespace detail {
void WriteRecord(std::string& out, const void* record, const FieldTable& table);
}

template <HasFieldTable R>
std::string Write(const R& record) {
    std::string out;
    detail::WriteRecord(out, &record, TableOf<R>());
    return out;
}

template <HasFieldTable R>
std::string WriteList(const std::vector<R>& records) {
    std::string out = "[";
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i > 0)
            out += ',';
        detail::WriteRecord(out, &records[i], TableOf<R>());
    }
    out += ']';
    return out;
}

// A text as a JSON string, quotes included.
void WriteString(std::string& out, std::string_view text);

} // namespace Platform::Json
