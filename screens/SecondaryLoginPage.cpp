#include "screens/SecondaryLoginPage.h"

#include "app/Texts.h"
#include "services/SecondaryAccountService.h"
#include "services/SecondaryApiClient.h"

SecondaryLoginPage::SecondaryLoginPage()
    : LoginPageBase({.ImageFile = Texts::SecondaryLoginImageFile, .Marker = Texts::SecondaryAreaId, .HasSendButton = false}) {
    Build(*this);
}

Platform::Task<bool> SecondaryLoginPage::IsServerReachableAsync() { return SecondaryApiClient::IsServerReachableAsync(); }

Platform::Task<std::optional<LoginPageBase::LoginResult>> SecondaryLoginPage::LoginAsync(std::string userName,
                                                                                         std::string password) {
    const auto login = SecondaryAccountService::LoginAsync(std::move(userName), std::move(password));
    auto response = co_await login;
    if (!response)
        co_return std::nullopt;
    co_return LoginResult{response->FirstText, response->SecondText};
}
