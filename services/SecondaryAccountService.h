#pragma once

#include "contracts/cargomind/CargomindRecord16.h"
#include "platform/tasks/Task.h"

#include <optional>
#include <string>

// The Cargomind login: POSTs a CargomindRecord10 {user name, password} as JSON and reads the CargomindRecord16
// {token, display text}. A non-success status gives nothing; errors fail the task.
class SecondaryAccountService {
public:
    static Platform::Task<std::optional<Cargomind::ApiModels::CargomindRecord16>> LoginAsync(std::string userName,
                                                                                            std::string password);
};
