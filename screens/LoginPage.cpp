#include "screens/LoginPage.h"

#include "app/Texts.h"
#include "services/AccountService.h"
#include "services/PrimaryApiClient.h"

#include "platform/forms/Device.h"

using namespace Platform::Forms;

LoginPage::LoginPage()
    : LoginPageBase({.ImageFile = Texts::PrimaryLoginImageFile, .Marker = Texts::PrimaryAreaId, .HasSendButton = true}) {
    Build(*this);
}

MarkupHandlers LoginPage::Handlers() {
    auto handlers = LoginPageBase::Handlers();
    handlers.Add("OnSendUserNameClicked", *this, &LoginPage::OnSendUserNameClicked);
    return handlers;
}

Platform::Task<bool> LoginPage::IsServerReachableAsync() { return PrimaryApiClient::IsServerReachableAsync(); }

Platform::Task<std::optional<LoginPageBase::LoginResult>> LoginPage::LoginAsync(std::string userName,
                                                                                std::string password) {
    const auto login = AccountService::LoginAsync(std::move(userName), std::move(password));
    auto response = co_await login;
    if (!response)
        co_return std::nullopt;
    co_return LoginResult{response->FirstText, response->SecondText};
}

namespace {

// Queued, so it shows after the current step; nobody waits for it.
void PostAlert(std::shared_ptr<Page> page, const char* title, const char* message) {
    Device::BeginInvokeOnMainThread(
        [page = std::move(page), title, message] { Platform::Forget(page->DisplayAlert(title, message, Texts::OkText)); });
}

} // namespace

Platform::FireAndForget LoginPage::OnSendUserNameClicked(BindableObject&, const EventArgs&) {
    auto flow = BeginFlow();
    if (!flow)
        co_return;

    const std::string userName = UserNameEntry->Text();
    if (userName.empty()) {
        PostAlert(SharedThis<Page>(), Texts::UserNamePrompt, Texts::MissingUserNameMessage);
        co_return;
    }
    const auto send = AccountService::SendUserNameAsync(userName);
    const bool sent = co_await send;
    PostAlert(SharedThis<Page>(), Texts::SendTitle, sent ? Texts::UserNameSentMessage : Texts::UserNameNotSentMessage);
}
