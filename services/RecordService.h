#pragma once

#include "contracts/cargomind/RecordEntry.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <optional>
#include <vector>

// The secondary menu's record lists and the photo for one record (Cargomind). A non-success status gives
// nothing or false; errors fail the task.
class RecordService {
public:
    // The list of the 1-based number chosen in the secondary menu's picker.
    static Platform::Task<std::optional<std::vector<Cargomind::ApiModels::RecordEntry>>> GetRecordsAsync(
        std::int32_t number);
    // POSTs the photo, then the record id as text; true for a success status with the JSON value true.
    static Platform::Task<bool> UploadPhotoAsync(std::int32_t recordId, std::vector<std::uint8_t> photo);
};
