#pragma once

#include "platform/forms/Device.h"
#include "platform/forms/Value.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Forms {

// Keyed resources (texts, per-platform texts, styles, numbers), kept in the order they were added. Markup
// looks entries up by key while it builds a tree; code looks them up at run time
// (Application::Current()->Resources()["LabelStyleLine"]).
class ResourceDictionary {
public:
    ResourceDictionary() = default;
    ResourceDictionary(const ResourceDictionary&) = delete;
    ResourceDictionary& operator=(const ResourceDictionary&) = delete;

    // Throws std::invalid_argument when the key is taken already.
    void Add(std::string key, Value value);

    bool ContainsKey(std::string_view key) const;
    // Throws std::out_of_range naming the key when there is no such entry.
    const Value& operator[](std::string_view key) const;
    const Value* TryGetValue(std::string_view key) const;

    // The entry as a T; a per-platform entry (OnPlatform<T>) gives the running platform's value. Throws
    // std::out_of_range for a missing key and ValueTypeError for another type.
    template <class T>
    T Get(std::string_view key) const {
        const auto& value = (*this)[key];
        if (auto* perPlatform = value.TryGet<OnPlatform<T>>())
            return perPlatform->Resolve();
        return value.Get<T>();
    }

    std::size_t Count() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<std::pair<std::string, Value>> entries_;
};

} // namespace Platform::Forms
