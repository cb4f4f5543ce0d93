#pragma once

#include "contracts/kvar/ItemRecord.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <optional>
#include <vector>

// The item list, one item, and the two actions (KVAR). The detail card sends PostActionOneAsync with its entry's
// id; the item detail's send action sends PostActionTwoAsync with the item's id. A non-success status gives
// nothing or false; errors fail the task.
class ItemService {
public:
    static Platform::Task<std::optional<std::vector<KVAR::ApiModels::ItemRecord>>> GetItemsAsync();
    static Platform::Task<std::optional<KVAR::ApiModels::ItemRecord>> GetItemAsync(std::int32_t id);
    // POSTs without content; true when the server answers with success and the JSON value true.
    static Platform::Task<bool> PostActionOneAsync(std::int32_t id);
    static Platform::Task<bool> PostActionTwoAsync(std::int32_t id);
};
