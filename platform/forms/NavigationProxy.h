#pragma once

#include "platform/forms/Event.h"
#include "platform/forms/Forward.h"
#include "platform/tasks/Task.h"

#include <functional>
#include <memory>
#include <vector>

namespace Platform::Forms {

struct NavigationEventArgs : EventArgs {
    NavigationEventArgs(std::shared_ptr<Platform::Forms::Page> page, bool animated) : Page(std::move(page)), Animated(animated) {}
    std::shared_ptr<Platform::Forms::Page> Page;
    bool Animated;
};

// The navigation of one page: the stack of the navigation page it belongs to (a navigation page's own stack)
// and the application's modal stack, which all pages share.
//
// The stacks change at once; the covered page's Disappearing and the new top page's Appearing follow as one
// step on the UI dispatcher (in the order the changes were made), and the returned task completes after it.
// Without a UI dispatcher they follow at once.
class NavigationProxy {
public:
    explicit NavigationProxy(Page& page) : page_(page) {}
    NavigationProxy(const NavigationProxy&) = delete;
    NavigationProxy& operator=(const NavigationProxy&) = delete;

    // Throws std::logic_error when the page is in no navigation page, or the pushed page is null or already
    // belongs to a tree.
    Task<> PushAsync(std::shared_ptr<Page> page, bool animated = true);
    // The removed page; null (and nothing changes) when only the root page is left.
    Task<std::shared_ptr<Page>> PopAsync(bool animated = true);

    // Throws std::logic_error when the page belongs to no application, or the pushed page is null or already
    // belongs to a tree.
    Task<> PushModalAsync(std::shared_ptr<Page> page, bool animated = true);
    // Removes the top modal page, whichever page asks. Throws std::logic_error when there is none.
    Task<std::shared_ptr<Page>> PopModalAsync(bool animated = true);

    // Bottom first. Empty for a page in no navigation page (or in no application, for the modal stack).
    std::vector<std::shared_ptr<Page>> NavigationStack() const;
    std::vector<std::shared_ptr<Page>> ModalStack() const;

private:
    NavigationPage* Stack() const;

    Page& page_;
};

} // namespace Platform::Forms

namespace Platform::Forms::Detail {

// Runs a navigation step (its Disappearing and Appearing events) on the UI dispatcher after the steps
// already queued, or at once when there is no UI dispatcher; the task completes with the result after it.
// An exception from an event handler goes to UnhandledErrors; the navigation itself has happened.
Task<> RunNavigationStep(std::function<void()> step);
Task<std::shared_ptr<Page>> RunNavigationStep(std::function<void()> step, std::shared_ptr<Page> result);

} // namespace Platform::Forms::Detail
