#pragma once

#include "contracts/cargomind/CodeLookupResult.h"
#include "platform/tasks/Task.h"

#include <optional>
#include <string>

// The record behind a scanned code (Cargomind). Neither look-up fails: a non-success status and every error
// give nothing. The code lookup screen uses GetByCodeAlternateAsync, which writes the error to the diagnostic
// log first; GetByCodeAsync drops it silently.
class CodeLookupService {
public:
    static Platform::Task<std::optional<Cargomind::ApiModels::CodeLookupResult>> GetByCodeAsync(std::string code);
    static Platform::Task<std::optional<Cargomind::ApiModels::CodeLookupResult>> GetByCodeAlternateAsync(
        std::string code);
};
