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

// The events that follow a change of a page stack, run as one step on the UI dispatcher after the steps
// already queued (at once without a UI dispatcher); the task completes after it. isShown tells, when the
// step runs, whether the stack's owner is on screen: only then does a page appear. An exception from an
// event handler goes to UnhandledErrors; the stack has changed all the same.
//
// A push: the covered page disappears, the pushed page appears.
Task<> ShowPushed(std::function<bool()> isShown, std::shared_ptr<Page> covered, std::shared_ptr<Page> pushed);
// A pop: the removed page disappears, the uncovered page appears again; the task's result is the removed page.
Task<std::shared_ptr<Page>> ShowPopped(std::function<bool()> isShown, std::shared_ptr<Page> removed,
                                       std::shared_ptr<Page> uncovered);

} // namespace Platform::Forms::Detail
