#pragma once

#include "platform/forms/PropertiesStore.h"

namespace Platform::iOS {

// The application property dictionary kept in the state database of the current data directory (the same
// file as the preferences store): each save is one transaction, so a crash keeps the last saved dictionary.
class StatePropertiesStore final : public Forms::IPropertiesStore {
public:
    Forms::PropertyMap Load() override;
    void Save(const Forms::PropertyMap& properties) override;
};

} // namespace Platform::iOS
