/*
 * Searches a vector of pairs from the front, which keeps the order of adding at the cost of a
 * linear lookup. The other lookups and the duplicate check in Add all rest on TryGetValue.
 */
#include "platform/forms/ResourceDictionary.h"

#include <stdexcept>

namespace Platform::Forms {

void ResourceDictionary::Add(std::string key, Value value) {
    if (ContainsKey(key))
        throw std::invalid_argument("resource key '" + key + "' is already in the dictionary");
    entries_.emplace_back(std::move(key), std::move(value));
}

bool ResourceDictionary::ContainsKey(std::string_view key) const { return TryGetValue(key) != nullptr; }

const Value* ResourceDictionary::TryGetValue(std::string_view key) const {
    for (const auto& [entryKey, value] : entries_) {
        // The pointer refers into the vector, so a later Add may reallocate and leave it dangling.
        if (entryKey == key)
            return &value;
    }
    return nullptr;
}

const Value& ResourceDictionary::operator[](std::string_view key) const {
    if (auto* value = TryGetValue(key))
        return *value;
    throw std::out_of_range("resource key '" + std::string(key) + "' not found");
}

} // namespace Platform::Forms
