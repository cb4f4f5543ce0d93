#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace Platform::Forms {

// A value of the application property dictionary: a text, a whole number, a boolean or a number. Its kind is
// kept when the dictionary is saved and loaded again.
using PropertyValue = std::variant<std::string, std::int64_t, bool, double>;
using PropertyMap = std::map<std::string, PropertyValue, std::less<>>;

// The text form of a property value ("True" for true, "42" for a whole number).
std::string ToText(const PropertyValue& value);

// Where the application property dictionary persists (the storage layer implements it). Save replaces
// everything stored with the given dictionary, all or nothing; it may run on a worker thread, one save at a
// time.
class IPropertiesStore {
public:
    virtual ~IPropertiesStore() = default;
    virtual PropertyMap Load() = 0;
    virtual void Save(const PropertyMap& properties) = 0;
};

} // namespace Platform::Forms
