/*
 * Shows an action sheet whose entries carry their own actions. The texts of the configuration go
 * to the application's presenter, while the configuration itself goes to a coroutine that waits
 * for the answer and maps it back to an option. A flag shared by that coroutine and the returned
 * handle lets the caller switch the actions off.
 */
#include "platform/forms/DialogService.h"

#include "platform/forms/Application.h"
#include "platform/forms/Device.h"
#include "platform/forms/Page.h"
#include "platform/tasks/FireAndForget.h"

#include <stdexcept>

namespace Platform::Forms {
namespace {

// Takes its arguments by value, so the coroutine keeps the configuration and the flag while it is
// suspended, after ActionSheet has returned.
FireAndForget RunChosenAction(Task<ActionSheetResult> answer, std::shared_ptr<const ActionSheetConfig> config,
                              std::shared_ptr<std::atomic<bool>> dismissed) {
    auto result = co_await answer;
    if (dismissed->load())
        co_return;
    const ActionSheetOption* option = nullptr;
    switch (result.Choice) {
    case ActionSheetResult::Kind::Button:
        // The index counts in Options because the request's buttons were added in that order; at()
        // throws for an index outside it, such as -1.
        option = &config->Options.at(static_cast<std::size_t>(result.Index));
        break;
    case ActionSheetResult::Kind::Cancel:
        option = config->Cancel ? &*config->Cancel : nullptr;
        break;
    case ActionSheetResult::Kind::Destruction:
        option = config->Destructive ? &*config->Destructive : nullptr;
        break;
    case ActionSheetResult::Kind::Dismissed:
        break;
    }
    // The answer may complete on any thread, so the action is posted to the main one.
    if (option && option->Action)
        Device::BeginInvokeOnMainThread([config, action = option->Action] { action(); });
}

} // namespace

DialogService& DialogService::Instance() {
    static DialogService service;
    return service;
}

DialogHandle DialogService::ActionSheet(ActionSheetConfig config) {
    auto* application = Application::Current();
    if (!application)
        throw std::logic_error("ActionSheet: there is no application");
    auto page = application->VisiblePage();
    if (!page)
        throw std::logic_error("ActionSheet: the application shows no page");
    ActionSheetRequest request;
    request.Page = page;
    request.Title = config.Title;
    request.Message = config.Message;
    if (config.Cancel)
        request.Cancel = config.Cancel->Text;
    if (config.Destructive)
        request.Destruction = config.Destructive->Text;
    for (const auto& option : config.Options)
        request.Buttons.push_back(option.Text);
    auto dismissed = std::make_shared<std::atomic<bool>>(false);
    auto answer = application->DialogPresenter().ShowActionSheet(std::move(request));
    // Moved only now, since the request above copied its texts from config.
    RunChosenAction(std::move(answer), std::make_shared<const ActionSheetConfig>(std::move(config)), dismissed);
    return DialogHandle(dismissed);
}

} // namespace Platform::Forms
