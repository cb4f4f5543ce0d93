#pragma once

#include "platform/forms/Page.h"

#include <functional>
#include <memory>
#include <vector>

namespace Platform::Forms {

// A page that shows the top page of a stack of pages; pushing covers the top page, popping uncovers the one
// beneath. It owns the pages of its stack. Every page of the stack shares its navigation.
class NavigationPage : public Page {
public:
    void Accept(ControlVisitor& visitor) override;

    NavigationPage() = default;
    explicit NavigationPage(std::shared_ptr<Page> root);

    // Attached to the pages: whether the navigation bar shows above them.
    static const BindableProperty& HasNavigationBarProperty();
    static bool GetHasNavigationBar(const BindableObject& page) { return page.GetValue<bool>(HasNavigationBarProperty()); }
    static void SetHasNavigationBar(BindableObject& page, bool value) { page.SetValue(HasNavigationBarProperty(), value); }

    // Bottom first.
    std::vector<std::shared_ptr<Page>> Pages() const { return stack_; }
    std::size_t StackDepth() const { return stack_.size(); }
    std::shared_ptr<Page> CurrentPage() const { return stack_.empty() ? nullptr : stack_.back(); }
    std::shared_ptr<Page> RootPage() const { return stack_.empty() ? nullptr : stack_.front(); }

    // Raised when the stack changes (before the pages' Appearing and Disappearing).
    Event<NavigationEventArgs> Pushed;
    Event<NavigationEventArgs> Popped;

    std::vector<std::shared_ptr<Element>> LogicalChildren() const override;

protected:
    // The top page decides first; otherwise a page above the root is popped.
    bool OnBackButtonPressed() override;
    std::shared_ptr<Page> CurrentChildPage() const override { return CurrentPage(); }

private:
    friend class NavigationProxy;

    Task<> Push(std::shared_ptr<Page> page, bool animated);
    Task<std::shared_ptr<Page>> Pop(bool animated);
    // Whether this page is on screen when a navigation step runs.
    std::function<bool()> IsShown();

    std::vector<std::shared_ptr<Page>> stack_;
};

} // namespace Platform::Forms
