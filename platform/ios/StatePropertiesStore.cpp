#include "platform/ios/StatePropertiesStore.h"

#include "platform/storage/PropertyStore.h"

#include <type_traits>

namespace Platform::iOS {

// The storage layer keeps the same value kinds as the element model's dictionary; if one side ever changes,
// this stops compiling instead of losing a kind.
static_assert(std::is_same_v<Forms::PropertyMap, Storage::PropertyMap>);

Forms::PropertyMap StatePropertiesStore::Load() {
    return Storage::PropertyStore().Load();
}

void StatePropertiesStore::Save(const Forms::PropertyMap& properties) {
    Storage::PropertyStore().Save(properties);
}

} // namespace Platform::iOS
