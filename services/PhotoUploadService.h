#pragma once

#include "platform/tasks/Task.h"

#include <cstdint>
#include <string>
#include <vector>

// A photo for a looked-up record (Cargomind): POSTs the photo, then the record key as text, to
// PhotoUploadPathPrefix <key> PathSeparator <category>. True for a success status with the JSON value true,
// false for another status; errors fail the task.
class PhotoUploadService {
public:
    static Platform::Task<bool> UploadPhotoAsync(std::string recordKey, std::vector<std::uint8_t> photo,
                                                 std::string category);
};
