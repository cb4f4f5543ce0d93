#include "screens/LoginPageBase.h"

#include "app/Theme.h"
#include "flows/ScreenSupport.h"
#include "services/ApiConstants.h"

#include "platform/forms/Application.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Button.h"
#include "platform/forms/Device.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/StackLayout.h"
#include "platform/storage/Preferences.h"

#include <algorithm>

using namespace Platform::Forms;

MarkupHandlers LoginPageBase::Handlers() {
    MarkupHandlers handlers;
    handlers.Add("OnLoginClicked", *this, &LoginPageBase::OnLoginClicked)
        .Add("OnCancelClicked", *this, &LoginPageBase::OnCancelClicked);
    return handlers;
}

void LoginPageBase::BuildElementTree(const MarkupHandlers& handlers) {
    NavigationPage::SetHasNavigationBar(*this, false);
    const auto fontFamilyC = Theme::FontFamily(Texts::FontFamilyC);

    auto grid = std::make_shared<Grid>();
    Theme::AddRows(*grid,
                   {Texts::ShortRowHeight, Texts::LoginImageRowHeight, Texts::ShortRowHeight, Texts::MainColumnWidth});
    Theme::AddColumns(*grid, {Texts::MainColumnWidth});

    auto image = std::make_shared<Image>();
    image->SetSource(ImageSource::FromFile(area_.ImageFile));
    grid->Add(image, 0, 1);

    auto heading = std::make_shared<Label>();
    heading->SetText(Texts::LoginHeadingText);
    heading->SetFontFamily(fontFamilyC);
    heading->SetFontSize(Theme::FontSize(Texts::TitleFontSize, *heading));
    heading->SetHorizontalTextAlignment(Theme::Centred());
    heading->SetVerticalTextAlignment(Theme::Centred());
    grid->Add(heading, 0, 2);

    auto stack = std::make_shared<StackLayout>();
    stack->SetMargin(Thickness(30, 40, 30, 20));
    auto entry = [](const char* name, const char* placeholder, bool isPassword) {
        auto field = Named(std::make_shared<Entry>(), name);
        field->SetIsPassword(isPassword);
        field->SetPlaceholder(placeholder);
        field->SetHorizontalTextAlignment(Theme::Centred());
        field->SetStyle(Theme::StyleOf(Texts::EntryStyle));
        return field;
    };
    stack->Children().Add(entry(Texts::UserNameEntryName, Texts::UserNamePrompt, false));
    stack->Children().Add(entry(Texts::PasswordEntryName, Texts::PasswordPrompt, true));

    auto login = std::make_shared<Button>();
    login->SetText(Texts::LoginCaption);
    login->SetStyle(Theme::StyleOf(Texts::ButtonStyleLight));
    login->SetMargin(Thickness(0, 20, 0, 0));
    handlers.Connect(*login, "Clicked", "OnLoginClicked");
    stack->Children().Add(login);

    auto line = std::make_shared<BoxView>();
    line->SetHeightRequest(1);
    line->SetBackgroundColor(Theme::Colour(Texts::LoginSeparatorColour));
    line->SetMargin(Thickness(0, 20, 0, 0));
    stack->Children().Add(line);

    auto plainButton = [&](const char* text, const char* handler) {
        auto button = std::make_shared<Button>();
        button->SetText(text);
        button->SetTextColor(Theme::Colour(Texts::LoginPlainButtonTextColour));
        button->SetFontSize(Theme::FontSize(Texts::LoginPlainButtonFontSize, *button));
        button->SetFontFamily(fontFamilyC);
        handlers.Connect(*button, "Clicked", handler);
        stack->Children().Add(button);
    };
    if (area_.HasSendButton)
        plainButton(Texts::SendUserNameCaption, "OnSendUserNameClicked");
    plainButton(Texts::LoginCancelCaption, "OnCancelClicked");
    grid->Add(stack, 0, 3);

    SetContent(grid);
}

std::optional<LoginPageBase::FlowGuard> LoginPageBase::BeginFlow() {
    if (flowRunning_)
        return std::nullopt;
    flowRunning_ = true;
    return FlowGuard(SharedThis<LoginPageBase>());
}

bool LoginPageBase::IsStillShown() { return ScreenSupport::IsStillShown(*this); }

bool LoginPageBase::IsUsableToken(const std::optional<std::string>& token) {
    return token && !token->empty() && token->find_first_of("\r\n") == std::string::npos;
}

Platform::FireAndForget LoginPageBase::OnLoginClicked(BindableObject&, const EventArgs&) {
    auto flow = BeginFlow();
    if (!flow)
        co_return;

    const Platform::Task<bool> reachable = IsServerReachableAsync();
    if (!co_await reachable) {
        if (IsStillShown()) {
            const auto alert = DisplayAlert(Texts::LoginCaption, Texts::LoginUnreachableMessage, Texts::OkText);
            co_await alert;
        }
        co_return;
    }
    if (!IsStillShown())
        co_return;
    const auto login = LoginAsync(UserNameEntry->Text(), PasswordEntry->Text());
    auto result = co_await login;
    if (!IsStillShown())
        co_return; // cancelled meanwhile: the user did not want to sign in after all
    if (!result || !IsUsableToken(result->Token)) {
        const auto alert = DisplayAlert(Texts::LoginCaption, Texts::SignInFailedMessage, Texts::OkText);
        co_await alert;
        co_return;
    }
    // The flow goes on in the completion, which runs after this step.
    Device::BeginInvokeOnMainThread([page = SharedThis<LoginPageBase>(), result = *result,
                                     running = std::make_shared<FlowGuard>(std::move(*flow))] {
        Platform::Forget(page->CompleteLogin(result, running));
    });
}

Platform::Task<> LoginPageBase::CompleteLogin(LoginResult result, std::shared_ptr<FlowGuard>) {
    auto* application = Application::Current();
    if (!application || !IsStillShown())
        co_return;
    application->Properties()[std::string(ApiConstants::LoginTokenKey)] = result.Token.value_or("");
    application->Properties()[Texts::LoginUserKey] = result.UserText.value_or("");
    Platform::Storage::Preferences::Set(Texts::ActiveAreaKey, area_.Marker);
    completing_ = true;
    const auto save = application->SavePropertiesAsync();
    co_await save;
    if (!completing_) {
        // Cancelled while saving: the cancel has undone the values, and this save makes that stay.
        const auto undo = application->SavePropertiesAsync();
        co_await undo;
        co_return;
    }
    completing_ = false;
    const auto pop = ScreenSupport::PopIfStillShown(*this);
    co_await pop;
}

Platform::FireAndForget LoginPageBase::OnCancelClicked(BindableObject&, const EventArgs&) {
    if (completing_) {
        // The sign-in is being saved: what it wrote goes again before the page does, so that the hub, which looks
        // for a token when the page disappears, finds none. The preferences store holds nothing but the marker.
        // The completion saves the undone values once its own save has ended.
        completing_ = false;
        if (auto* application = Application::Current()) {
            application->Properties().erase(std::string(ApiConstants::LoginTokenKey));
            application->Properties().erase(std::string(Texts::LoginUserKey));
            Platform::Storage::Preferences::Clear();
        }
    }
    const auto pop = ScreenSupport::PopIfStillShown(*this);
    co_await pop;
}
