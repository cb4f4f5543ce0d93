#pragma once

#include <string>
#include <string_view>

namespace Platform::Storage {

// The preferences store: texts by key, kept across launches in the state database of the data directory.
// Every call reads or writes the file at once; each write is one transaction.
class Preferences {
public:
    // The stored text, or defaultValue when nothing is stored under key.
    [[nodiscard]] static std::string Get(std::string_view key, std::string_view defaultValue);
    static void Set(std::string_view key, std::string_view value);
    // Removes every entry.
    static void Clear();
};

} // namespace Platform::Storage
