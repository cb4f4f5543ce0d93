#pragma once

#include "platform/forms/Dialogs.h"
#include "platform/forms/NavigationProxy.h"
#include "platform/forms/Thickness.h"
#include "platform/forms/VisualElement.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Forms {

// A screen. It appears when it comes into view and disappears when it leaves it (covered by a pushed or
// modal page, or removed); it shows alerts and action sheets; its Navigation pushes and pops pages on the
// navigation stack it belongs to and on the application's modal stack. A page is a name scope.
class Page : public VisualElement {
public:
    Page();

    static const BindableProperty& TitleProperty();
    static const BindableProperty& SafeAreaInsetsProperty();

    std::string Title() const { return GetValue<std::string>(TitleProperty()); }
    void SetTitle(std::string value) { SetValue(TitleProperty(), std::move(value)); }

    // The insets of the device's unsafe edges (the notch, the home indicator) as the screen reports them.
    Thickness SafeAreaInsets() const { return GetValue<Thickness>(SafeAreaInsetsProperty()); }
    void SetSafeAreaInsets(const Thickness& value) { SetValue(SafeAreaInsetsProperty(), value); }

    NavigationProxy& Navigation() { return navigation_; }
    const NavigationProxy& Navigation() const { return navigation_; }

    // An information alert with one button; completes when it is dismissed.
    Task<> DisplayAlert(std::string title, std::string message, std::string cancel);
    // A confirmation: true when the user chose accept.
    Task<bool> DisplayAlert(std::string title, std::string message, std::string accept, std::string cancel);
    // The text of the chosen button (the cancel or destruction text when those were chosen), or nothing when
    // the sheet was dismissed without a choice.
    Task<std::optional<std::string>> DisplayActionSheet(std::string title, std::optional<std::string> cancel,
                                                        std::optional<std::string> destruction,
                                                        std::vector<std::string> buttons);

    Event<EventArgs> Appearing;
    Event<EventArgs> Disappearing;

    // Sent by navigation, the application and the renderer: each has an effect only when the page is not
    // already in that state. A container page passes them on to its current page.
    void SendAppearing();
    void SendDisappearing();
    bool HasAppeared() const { return hasAppeared_; }
    // The hardware back action reached this page: true when it was handled.
    bool SendBackButtonPressed() { return OnBackButtonPressed(); }

    // The application whose tree holds this page, or null.
    Application* FindApplication() const;

protected:
    virtual void OnAppearing() {}
    virtual void OnDisappearing() {}
    // The default pops the page when it is the top modal page; otherwise the action is not handled.
    virtual bool OnBackButtonPressed();

    // The page that a container page shows (a navigation page's top page), or null.
    virtual std::shared_ptr<Page> CurrentChildPage() const { return nullptr; }

private:
    friend class NavigationProxy;
    friend class NavigationPage;

    NavigationProxy navigation_;
    // The navigation page whose stack holds this page, or null.
    NavigationPage* navigationParent_ = nullptr;
    bool hasAppeared_ = false;
};

} // namespace Platform::Forms
