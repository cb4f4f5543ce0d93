/*
 * Routes a page's navigation calls to the stack that should change, and runs the page events that
 * follow. NavigationProxy finds the NavigationPage or the application and passes the call on;
 * NavigationPage changes its stack, then calls ShowPushed or ShowPopped. Those wrap the events in
 * a step that Schedule posts to the main dispatcher, and RunStep completes the returned task once
 * the step has run.
 */
#include "platform/forms/NavigationProxy.h"

#include "platform/forms/Application.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/Page.h"
#include "platform/tasks/Dispatcher.h"

#include <stdexcept>

namespace Platform::Forms {
namespace Detail {
namespace {

template <class T>
void RunStep(const std::function<void()>& step, TaskCompletionSource<T> done, std::shared_ptr<Page> result) {
    try {
        step();
    } catch (...) {
        // The stack has already changed, so a throwing handler still completes the task with its
        // normal result; the awaiting code does not see the exception, which is rethrown to
        // whatever ran the step.
        if constexpr (std::is_void_v<T>)
            done.TrySetResult();
        else
            done.TrySetResult(std::move(result));
        throw;
    }
    if constexpr (std::is_void_v<T>)
        done.TrySetResult();
    else
        done.TrySetResult(std::move(result));
}

template <class T>
Task<T> Schedule(std::function<void()> step, std::shared_ptr<Page> result) {
    TaskCompletionSource<T> done;
    auto task = done.GetTask();
    auto dispatcher = Dispatcher::Main();
    if (!dispatcher) {
        try {
            RunStep<T>(step, done, std::move(result));
        } catch (...) {
            // Reported rather than thrown, so the push or pop that scheduled the step still
            // returns its task.
            UnhandledErrors::Report(std::current_exception());
        }
        return task;
    }
    dispatcher->Post([step = std::move(step), done, result = std::move(result)]() mutable {
        RunStep<T>(step, done, std::move(result));
    });
    return task;
}

} // namespace

Task<> ShowPushed(std::function<bool()> isShown, std::shared_ptr<Page> covered, std::shared_ptr<Page> pushed) {
    return Schedule<void>(
        [isShown = std::move(isShown), covered = std::move(covered), pushed = std::move(pushed)] {
            // Asked when the step runs, not when it was queued. If the owner is off screen both
            // events are skipped; its own SendAppearing later reaches the page then on top.
            if (!isShown())
                return;
            if (covered)
                covered->SendDisappearing();
            pushed->SendAppearing();
        },
        nullptr);
}

Task<std::shared_ptr<Page>> ShowPopped(std::function<bool()> isShown, std::shared_ptr<Page> removed,
                                       std::shared_ptr<Page> uncovered) {
    auto step = [isShown = std::move(isShown), removed, uncovered = std::move(uncovered)] {
        // Sent without asking isShown: SendDisappearing does nothing for a page that has not
        // appeared, and the old owner no longer passes its own disappearing on to a removed page.
        removed->SendDisappearing();
        if (uncovered && isShown())
            uncovered->SendAppearing();
    };
    return Schedule<std::shared_ptr<Page>>(std::move(step), std::move(removed));
}

} // namespace Detail

NavigationPage* NavigationProxy::Stack() const {
    // A navigation page uses its own stack even when it sits in another one. Other pages use the
    // link that Push sets and Pop clears, so PushAsync on a popped page throws.
    if (auto* self = dynamic_cast<NavigationPage*>(&page_))
        return self;
    return page_.navigationParent_;
}

Task<> NavigationProxy::PushAsync(std::shared_ptr<Page> page, bool animated) {
    auto* stack = Stack();
    if (!stack)
        throw std::logic_error("PushAsync needs a page inside a NavigationPage; " + page_.ToString() + " is in none");
    return stack->Push(std::move(page), animated);
}

Task<std::shared_ptr<Page>> NavigationProxy::PopAsync(bool animated) {
    auto* stack = Stack();
    if (!stack)
        throw std::logic_error("PopAsync needs a page inside a NavigationPage; " + page_.ToString() + " is in none");
    return stack->Pop(animated);
}

Task<> NavigationProxy::PushModalAsync(std::shared_ptr<Page> page, bool animated) {
    auto* application = page_.FindApplication();
    if (!application)
        throw std::logic_error("PushModalAsync needs a page shown by an application; " + page_.ToString() + " is not");
    return application->PushModal(std::move(page), animated);
}

Task<std::shared_ptr<Page>> NavigationProxy::PopModalAsync(bool animated) {
    auto* application = page_.FindApplication();
    if (!application)
        throw std::logic_error("PopModalAsync needs a page shown by an application; " + page_.ToString() + " is not");
    return application->PopModal(animated);
}

std::vector<std::shared_ptr<Page>> NavigationProxy::NavigationStack() const {
    // A copy, so the caller can push or pop while walking it.
    if (auto* stack = Stack())
        return stack->Pages();
    return {};
}

std::vector<std::shared_ptr<Page>> NavigationProxy::ModalStack() const {
    if (auto* application = page_.FindApplication())
        return application->ModalStack();
    return {};
}

} // namespace Platform::Forms
