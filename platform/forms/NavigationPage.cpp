/*
 * Keeps a stack of pages and the links that go with it: a push sets navigationParent_ and adopts
 * the page as a child, and a pop undoes both. The stack changes and Pushed or Popped is raised
 * before the call returns, while Appearing and Disappearing are left to Detail::ShowPushed and
 * ShowPopped. IsShown gives those steps a late check of whether this page is on screen.
 */
#include "platform/forms/NavigationPage.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/PropertyDefinition.h"

#include <stdexcept>

namespace Platform::Forms {

void NavigationPage::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_ATTACHED_PROPERTY(NavigationPage, HasNavigationBar, bool, true)

NavigationPage::NavigationPage(std::shared_ptr<Page> root) {
    if (!root)
        throw std::invalid_argument("NavigationPage: a null root page");
    (void)Push(std::move(root), false);
}

Task<> NavigationPage::Push(std::shared_ptr<Page> page, bool animated) {
    if (!page)
        throw std::invalid_argument("PushAsync: a null page");
    if (page->Parent())
        throw std::logic_error("PushAsync: " + page->ToString() + " already belongs to " + page->Parent()->ToString());
    // Read before the push_back, which makes the new page current; null when the stack was empty.
    auto covered = CurrentPage();
    stack_.push_back(page);
    page->navigationParent_ = this;
    AdoptChild(*page);
    Pushed.Raise(*this, NavigationEventArgs(page, animated));

    return Detail::ShowPushed(IsShown(), std::move(covered), std::move(page));
}

Task<std::shared_ptr<Page>> NavigationPage::Pop(bool animated) {
    if (stack_.size() <= 1)
        return Task<std::shared_ptr<Page>>::FromResult(std::shared_ptr<Page>());
    // Holds the page after the stack lets go of it, for the event and the task's result.
    auto removed = stack_.back();
    stack_.pop_back();
    removed->navigationParent_ = nullptr;
    ReleaseChild(*removed);
    auto uncovered = CurrentPage();
    Popped.Raise(*this, NavigationEventArgs(removed, animated));

    return Detail::ShowPopped(IsShown(), std::move(removed), std::move(uncovered));
}

std::function<bool()> NavigationPage::IsShown() {
    // Weak, so a queued step does not keep this page alive. In the constructor no shared_ptr owns
    // it yet, so the root's step sees false; the root appears through this page's SendAppearing
    // instead.
    std::weak_ptr<BindableObject> self = weak_from_this();
    return [self] {
        auto navigation = std::static_pointer_cast<NavigationPage>(self.lock());
        return navigation && navigation->HasAppeared();
    };
}

bool NavigationPage::OnBackButtonPressed() {
    if (auto current = CurrentPage(); current && current->SendBackButtonPressed())
        return true;
    if (stack_.size() > 1) {
        (void)Pop(true);
        return true;
    }
    // With only the root left, the base closes this page if it is the application's top modal
    // page; otherwise it returns false.
    return Page::OnBackButtonPressed();
}

std::vector<std::shared_ptr<Element>> NavigationPage::LogicalChildren() const {
    auto children = Page::LogicalChildren();
    children.insert(children.end(), stack_.begin(), stack_.end());
    return children;
}

FORMS_DEFINE_EVENT(NavigationPage, Pushed)
FORMS_DEFINE_EVENT(NavigationPage, Popped)

} // namespace Platform::Forms
