#pragma once

#include "platform/forms/PropertiesStore.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Forms {

// The application property dictionary. It keeps the names of the plain map it replaces (operator[], at,
// contains, insert_or_assign, erase, clear, size), so code written against the map reads the same.
//
// NOTE: the login screens write it on the UI thread while server access reads the token on worker threads,
// so every member takes the dictionary's lock and hands out copies, never references into the map.
// Several calls in a row are not one step: code that needs a consistent view takes Snapshot().
class PropertyDictionary {
public:
    // What operator[] gives: assigning sets the entry; reading gives a copy of its value (std::out_of_range
    // when there is none).
    class EntryReference {
    public:
        EntryReference& operator=(PropertyValue value);
        operator PropertyValue() const;

    private:
        friend class PropertyDictionary;
        EntryReference(PropertyDictionary& dictionary, std::string key)
            : dictionary_(dictionary), key_(std::move(key)) {}
        PropertyDictionary& dictionary_;
        std::string key_;
    };

    PropertyDictionary() = default;
    PropertyDictionary(const PropertyDictionary&) = delete;
    PropertyDictionary& operator=(const PropertyDictionary&) = delete;

    EntryReference operator[](std::string key) { return EntryReference(*this, std::move(key)); }
    // Throws std::out_of_range when the key has no entry.
    PropertyValue at(std::string_view key) const;
    std::optional<PropertyValue> TryGetValue(std::string_view key) const;
    bool contains(std::string_view key) const;
    void insert_or_assign(std::string key, PropertyValue value);
    // False when there was no such entry.
    bool erase(std::string_view key);
    void clear();
    std::size_t size() const;
    bool empty() const;

    // A copy of every entry, taken in one step.
    PropertyMap Snapshot() const;
    // Puts the given entries in place of all current ones, in one step.
    void Replace(PropertyMap entries);

    bool operator==(const PropertyMap& other) const { return Snapshot() == other; }

private:
    mutable std::mutex mutex_;
    PropertyMap entries_;
};

} // namespace Platform::Forms
