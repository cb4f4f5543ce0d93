/*
 * Guards one map with one mutex that each member locks for the length of its own call. Indexing
 * only makes an EntryReference, which touches the map later, when it is assigned or read, by
 * calling the locking members. The mutex is not recursive, so a member that holds it must not call
 * another one that locks.
 */
#include "platform/forms/PropertyDictionary.h"

#include <stdexcept>

namespace Platform::Forms {

PropertyDictionary::EntryReference& PropertyDictionary::EntryReference::operator=(PropertyValue value) {
    dictionary_.insert_or_assign(key_, std::move(value));
    return *this;
}

PropertyDictionary::EntryReference::operator PropertyValue() const {
    return dictionary_.at(key_);
}

PropertyValue PropertyDictionary::at(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto entry = entries_.find(key);
    if (entry == entries_.end())
        throw std::out_of_range("no application property '" + std::string(key) + "'");
    // The copy is made before the lock is released, since the return value is initialised before
    // locals are destroyed.
    return entry->second;
}

// Tests and reads under one lock; with contains followed by at, another thread could erase the
// entry in between.
std::optional<PropertyValue> PropertyDictionary::TryGetValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto entry = entries_.find(key);
    if (entry == entries_.end())
        return std::nullopt;
    return entry->second;
}

bool PropertyDictionary::contains(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return entries_.contains(key);
}

void PropertyDictionary::insert_or_assign(std::string key, PropertyValue value) {
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(std::move(key), std::move(value));
}

bool PropertyDictionary::erase(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto entry = entries_.find(key);
    if (entry == entries_.end())
        return false;
    entries_.erase(entry);
    return true;
}

void PropertyDictionary::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::size_t PropertyDictionary::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

bool PropertyDictionary::empty() const {
    std::lock_guard lock(mutex_);
    return entries_.empty();
}

PropertyMap PropertyDictionary::Snapshot() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

// The caller builds the new map before the lock is taken, so other threads don't wait for that
// work.
void PropertyDictionary::Replace(PropertyMap entries) {
    std::lock_guard lock(mutex_);
    entries_ = std::move(entries);
}

} // namespace Platform::Forms
