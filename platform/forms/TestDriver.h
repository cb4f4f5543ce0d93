#pragma once

#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/DialogQueue.h"
#include "platform/forms/Entry.h"
#include "platform/forms/Page.h"
#include "platform/forms/Picker.h"
#include "platform/forms/View.h"
#include "platform/tasks/UiLoop.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Forms {

// Drives an application the way a user and the platform would, for tests and the headless runner. It owns
// a fresh UI loop (the calling thread is the UI thread), makes it the main dispatcher, starts the
// application with dialogs kept in a DialogQueue, and offers the user's actions. Every action runs the loop
// until it is idle afterwards.
//
// Actions reach only what the user could reach: an element of the visible page, shown (itself and its
// ancestors), and for input enabled. Anything else is a std::logic_error naming the element, so that a test
// step that a user could not take fails loudly.
//
// On destruction it cancels the dialogs still open, puts back the main dispatcher it found, drops what is
// still queued on its loop, and clears the dependency service and the messaging centre for the next test.
class TestDriver {
public:
    TestDriver();
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    // Creates the application on the UI thread (the factory may use the dispatcher), starts it and runs the
    // loop until idle.
    template <class TApplication, class... Args>
    std::shared_ptr<TApplication> Start(Args&&... args) {
        auto application = std::make_shared<TApplication>(std::forward<Args>(args)...);
        Start(std::static_pointer_cast<Application>(application));
        return application;
    }
    void Start(std::shared_ptr<Application> application);

    std::shared_ptr<Application> App() const { return application_; }
    UiLoop& Loop() { return *loop_; }
    DialogQueue& Dialogs() { return *dialogs_; }

    std::size_t RunUntilIdle() { return loop_->RunUntilIdle(); }
    // Runs the loop until the condition holds; false when it did not within the time-out.
    bool RunUntil(const std::function<bool()>& condition,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

    // The page the user sees (top modal page, else the main page, down to a navigation page's current page).
    std::shared_ptr<Page> VisiblePage() const;

    // Elements of the visible page's whole tree (views' own names included). Find throws std::logic_error
    // when there is no such element or more than one.
    template <class T = Element>
    std::shared_ptr<T> Find(std::string_view name) const {
        return Cast<T>(FindOne([name](const Element& e) { return e.Name() == name; }, "named '" + std::string(name) + "'"),
                       name);
    }
    template <class T>
    std::vector<std::shared_ptr<T>> FindAll() const {
        std::vector<std::shared_ptr<T>> found;
        for (auto& element : Collect([](const Element& e) { return dynamic_cast<const T*>(&e) != nullptr; }))
            found.push_back(std::static_pointer_cast<T>(element));
        return found;
    }
    // The elements that satisfy the condition, depth first.
    std::vector<std::shared_ptr<Element>> FindWhere(const std::function<bool(const Element&)>& condition) const {
        return Collect(condition);
    }

    // A tap on the button: Pressed, Released, Clicked.
    void Click(Button& button);
    void Click(std::string_view name) { Click(*Find<Button>(name)); }
    void Press(Button& button);
    void Release(Button& button);

    // Focuses the entry (leaving the one focused before) and types the text one character at a time after
    // what it holds. Clear empties it as the user would; PressReturn ends the entry.
    void Type(Entry& entry, std::string_view text);
    void Type(std::string_view name, std::string_view text) { Type(*Find<Entry>(name), text); }
    void Clear(Entry& entry);
    void PressReturn(Entry& entry);

    void Choose(Picker& picker, int index);
    void Choose(Picker& picker, std::string_view item);
    void ChooseDate(DatePicker& picker, DateTime date);

    // A tap (taps = 2: a double tap) on the view: the tap recognizers of the nearest view at or above it that
    // has ones for that many taps. Nothing happens when there is none, as on the device.
    void Tap(View& view, int taps = 1);
    void Tap(std::string_view name, int taps = 1) { Tap(*Find<View>(name), taps); }

    // The hardware back action; true when a page handled it.
    bool PressBack();

    // Answer the dialog on screen (see DialogQueue), then run until idle.
    void DismissAlert();
    void Confirm(bool accept);
    void ChooseAction(std::string_view text);

private:
    std::vector<std::shared_ptr<Element>> Collect(const std::function<bool(const Element&)>& condition) const;
    std::shared_ptr<Element> FindOne(const std::function<bool(const Element&)>& condition,
                                     const std::string& description) const;
    template <class T>
    static std::shared_ptr<T> Cast(std::shared_ptr<Element> element, std::string_view name) {
        auto typed = std::dynamic_pointer_cast<T>(element);
        if (!typed)
            throw std::logic_error("element '" + std::string(name) + "' is a " + element->ToString());
        return typed;
    }
    // Throws unless the user can reach the element (and, for input, it is enabled).
    void CheckReachable(const VisualElement& element, bool forInput) const;

    std::shared_ptr<UiLoop> loop_;
    std::shared_ptr<Dispatcher> previousMain_;
    std::shared_ptr<DialogQueue> dialogs_;
    std::shared_ptr<Application> application_;
    std::weak_ptr<Entry> focused_;
};

} // namespace Platform::Forms
