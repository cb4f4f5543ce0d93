#pragma once

#include "screens/LoginPageBase.h"

// The sign-in screen of the primary area. Besides the login it sends the typed user name alone to the server
// and says whether the server accepted it.
class LoginPage : public LoginPageBase {
public:
    LoginPage();

    Platform::FireAndForget OnSendUserNameClicked(Platform::Forms::BindableObject& sender,
                                                  const Platform::Forms::EventArgs& args);

protected:
    Platform::Task<bool> IsServerReachableAsync() override;
    Platform::Task<std::optional<LoginResult>> LoginAsync(std::string userName, std::string password) override;

private:
    friend class LoginPageBase;
    Platform::Forms::MarkupHandlers Handlers();
};
