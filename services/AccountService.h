#pragma once

#include "contracts/kvar/KvarRecord02.h"
#include "platform/tasks/Task.h"

#include <optional>
#include <string>

// Login and sending a user name (KVAR). Both POST a KvarRecord01 {user name, password} as JSON; the login
// answers a KvarRecord02 {token, display text}. A non-success status gives nothing or false; errors fail the
// task.
class AccountService {
public:
    static Platform::Task<std::optional<KVAR::ApiModels::KvarRecord02>> LoginAsync(std::string userName,
                                                                                   std::string password);
    // The password member stays empty (null in the JSON).
    static Platform::Task<bool> SendUserNameAsync(std::string userName);
};
