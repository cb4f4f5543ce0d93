#pragma once

#include "contracts/kvar/KvarRecord07.h"
#include "contracts/kvar/PeriodRequest.h"
#include "platform/tasks/Task.h"

#include <optional>
#include <vector>

// The overview's two lists and the request form's submission (KVAR). A non-success status gives nothing or
// false; errors (network, time-out, an unreadable body) fail the task.
class PeriodService {
public:
    static Platform::Task<std::optional<std::vector<KVAR::ApiModels::KvarRecord07>>> GetQuantitiesAsync();
    static Platform::Task<std::optional<std::vector<KVAR::ApiModels::PeriodRequest>>> GetPeriodsAsync();
    // PUT of the request as JSON; true when the server answers with success and the JSON value true.
    static Platform::Task<bool> SubmitPeriodAsync(KVAR::ApiModels::PeriodRequest request);
};
