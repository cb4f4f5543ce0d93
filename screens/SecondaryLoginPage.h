#pragma once

#include "screens/LoginPageBase.h"

// The sign-in screen of the secondary area: the primary login's twin, against the Cargomind server, with an
// image of its own and no send-user-name button.
class SecondaryLoginPage : public LoginPageBase {
public:
    SecondaryLoginPage();

protected:
    Platform::Task<bool> IsServerReachableAsync() override;
    Platform::Task<std::optional<LoginResult>> LoginAsync(std::string userName, std::string password) override;

private:
    friend class LoginPageBase;
};
