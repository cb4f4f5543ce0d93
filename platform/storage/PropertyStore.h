#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace Platform::Storage {

class StateDatabase;

// A value of the application property dictionary as it is stored: its kind travels with it, so a number
// comes back as a number and a boolean as a boolean.
using PropertyValue = std::variant<std::string, std::int64_t, bool, double>;
using PropertyMap = std::map<std::string, PropertyValue, std::less<>>;

// Persistence of the application property dictionary in the state database: Load gives what the last Save
// stored; Save replaces the whole stored dictionary in one transaction.
class PropertyStore {
public:
    // Without a database, every call uses the shared state database of the current data directory.
    explicit PropertyStore(std::shared_ptr<StateDatabase> database = nullptr);

    [[nodiscard]] PropertyMap Load() const;
    void Save(const PropertyMap& properties);

private:
    [[nodiscard]] std::shared_ptr<StateDatabase> Database() const;

    std::shared_ptr<StateDatabase> database_;
};

} // namespace Platform::Storage
