#pragma once

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"

#include "platform/forms/ContentPage.h"
#include "platform/forms/Entry.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "platform/tasks/FireAndForget.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <optional>
#include <string>

// What the two login pages share: the sign-in screen of one area, asking for a user name and a password,
// checking that the area's server answers, signing in, storing the login values and the area's marker, saving
// them and leaving; the home hub then opens the area's menu. A cancel button leaves without signing in; the
// hardware back action is ignored.
//
// A login or send tap while a flow of the page runs is ignored (a second successful sign-in would pop the page
// below this one); cancel always works, and a page that has been left drops whatever its sign-in then answers.
// A cancel while the completion saves undoes what it wrote, so a cancelled sign-in leaves nothing stored. An
// answer without a usable token (none, empty, or one holding a line break) is a failed sign-in.
class LoginPageBase : public Platform::Forms::ContentPage {
public:
    std::shared_ptr<Platform::Forms::Entry> UserNameEntry;
    std::shared_ptr<Platform::Forms::Entry> PasswordEntry;

    Platform::FireAndForget OnLoginClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    Platform::FireAndForget OnCancelClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);

protected:
    // The answer of a successful sign-in.
    struct LoginResult {
        std::optional<std::string> Token;
        std::optional<std::string> UserText;
    };

    struct Area {
        const char* ImageFile;
        const char* Marker;
        bool HasSendButton;
    };

    explicit LoginPageBase(const Area& area) : area_(area) {}

    // The construction path of both pages, run by the derived page's constructor (the markup is the derived
    // page's own).
    template <class Page>
    void Build(Page& page) {
        BuildTree<Page>(page, page.Handlers(), &Page::BuildElementTree);
        UserNameEntry = FindNamedElement<Platform::Forms::Entry>(*this, Texts::UserNameEntryName);
        PasswordEntry = FindNamedElement<Platform::Forms::Entry>(*this, Texts::PasswordEntryName);
    }
    Platform::Forms::MarkupHandlers Handlers();
    void BuildElementTree(const Platform::Forms::MarkupHandlers& handlers);

    // The area's reachability check and sign-in; nothing when the server did not accept it.
    virtual Platform::Task<bool> IsServerReachableAsync() = 0;
    virtual Platform::Task<std::optional<LoginResult>> LoginAsync(std::string userName, std::string password) = 0;

    bool OnBackButtonPressed() override { return true; }

    // Marks a flow of the page as running while it lives; BeginFlow gives nothing while another one runs.
    class FlowGuard {
    public:
        explicit FlowGuard(std::shared_ptr<LoginPageBase> page) : page_(std::move(page)) {}
        FlowGuard(FlowGuard&& other) noexcept = default;
        FlowGuard& operator=(FlowGuard&&) = delete;
        ~FlowGuard() {
            if (page_)
                page_->flowRunning_ = false;
        }

    private:
        std::shared_ptr<LoginPageBase> page_;
    };
    std::optional<FlowGuard> BeginFlow();

    // Whether the page is still where its flow started: on its navigation stack.
    bool IsStillShown();

private:
    // A token that the servers can take back in a header: present, not empty, on one line.
    static bool IsUsableToken(const std::optional<std::string>& token);
    Platform::Task<> CompleteLogin(LoginResult result, std::shared_ptr<FlowGuard> flow);

    Area area_;
    // NOTE: read and written on the UI thread only, by the handlers and the flows they start.
    bool flowRunning_ = false;
    // Set while the completion's values are written but not yet saved and popped.
    bool completing_ = false;
};
