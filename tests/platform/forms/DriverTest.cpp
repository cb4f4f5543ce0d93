/*
 * Checks that the driver works a page the way a user would, typing, clicking, tapping and choosing
 * by element name or reference, and that it throws std::logic_error for what a user could not
 * reach. One page holds the controls and notes their events in a single list, in the order they
 * are raised. The tests compare that list as a whole, so an extra event fails them just as a
 * missing one does.
 */
#include "NavigationFixtures.h"

#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Label.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/TestDriver.h"

#include <gtest/gtest.h>

namespace Platform::Forms {
namespace {

using Testing::TestApplication;

// The handlers capture this as a plain pointer, while the controls are shared. A control kept
// longer than the page must therefore raise none of these events.
class FormPage : public ContentPage {
public:
    std::shared_ptr<Entry> UserName = std::make_shared<Entry>();
    std::shared_ptr<Entry> Password = std::make_shared<Entry>();
    std::shared_ptr<Button> Login = std::make_shared<Button>();
    std::shared_ptr<Button> Hidden = std::make_shared<Button>();
    std::shared_ptr<Picker> Choice = std::make_shared<Picker>();
    std::shared_ptr<Label> Logo = std::make_shared<Label>();
    std::vector<std::string> events;

    FormPage() {
        UserName->SetName("UserNameEntry");
        Password->SetName("PasswordEntry");
        Login->SetName("LoginButton");
        Hidden->SetName("HiddenButton");
        Logo->SetName("Logo");
        Choice->Items().Add("One");
        Choice->Items().Add("Two");
        auto hiddenRow = std::make_shared<StackLayout>();
        // Only the row is hidden and the button's own visibility is left alone, so refusing a
        // click on it takes a look at its ancestors.
        hiddenRow->SetIsVisible(false);
        hiddenRow->Children().Add(Hidden);
        auto stack = std::make_shared<StackLayout>();
        for (std::shared_ptr<View> view : std::vector<std::shared_ptr<View>>{UserName, Password, Login, hiddenRow, Choice, Logo})
            stack->Children().Add(view);
        SetContent(stack);

        // to_string turns the bool into 1 or 0, and the text is read at the moment of focus, so
        // focusing the empty entry gives "focused 1 ''".
        UserName->Focused.Subscribe([this](BindableObject&, const FocusEventArgs& e) {
            events.push_back("focused " + std::to_string(e.IsFocused) + " '" + UserName->Text() + "'");
        });
        UserName->Unfocused.Subscribe([this](BindableObject&, const FocusEventArgs&) { events.push_back("unfocused"); });
        Login->Clicked.Subscribe([this](BindableObject&, const EventArgs&) { events.push_back("clicked"); });
        auto doubleTap = std::make_shared<TapGestureRecognizer>();
        doubleTap->SetNumberOfTapsRequired(2);
        doubleTap->Tapped.Subscribe([this](BindableObject&, const TappedEventArgs&) { events.push_back("double tap"); });
        Logo->GestureRecognizers().Add(doubleTap);
    }
};

class DriverTest : public ::testing::Test {
protected:
    TestDriver driver;
    std::shared_ptr<FormPage> page = std::make_shared<FormPage>();
    void SetUp() override { driver.Start<TestApplication>(std::make_shared<NavigationPage>(page)); }
};

TEST_F(DriverTest, TypesAsAUserDoes) {
    driver.Type("UserNameEntry", "ab");
    driver.Type("UserNameEntry", "ç");
    driver.Type("PasswordEntry", "pw");
    EXPECT_EQ(page->UserName->Text(), "abç");
    EXPECT_EQ(page->Password->Text(), "pw");
    // The second Type finds the entry focused already and adds its text without a new event.
    // Typing the password takes the focus away, which gives "unfocused"; the password entry itself
    // has no handler here.
    EXPECT_EQ(page->events, (std::vector<std::string>{"focused 1 ''", "unfocused"})) << "focus moves once per entry";
    EXPECT_TRUE(page->Password->IsFocused());
}

TEST_F(DriverTest, ReachesOnlyWhatTheUserCould) {
    driver.Click("LoginButton");
    EXPECT_EQ(page->events, std::vector<std::string>{"clicked"});
    EXPECT_THROW(driver.Click("HiddenButton"), std::logic_error) << "inside a hidden layout";
    page->Login->SetIsEnabled(false);
    EXPECT_THROW(driver.Click(*page->Login), std::logic_error);
    EXPECT_THROW(driver.Find("Nothing"), std::logic_error);
    // The name exists, but a Button is no Picker, and a wrong type throws just as an unknown name
    // does.
    EXPECT_THROW(driver.Find<Picker>("LoginButton"), std::logic_error);

    auto covering = std::make_shared<ContentPage>();
    (void)page->Navigation().PushAsync(covering);
    driver.RunUntilIdle();
    EXPECT_THROW(driver.Click(*page->Hidden), std::logic_error) << "not on the visible page";
}

TEST_F(DriverTest, TapsReachTheRecognizerForThatManyTaps) {
    driver.Tap("Logo");
    EXPECT_TRUE(page->events.empty()) << "a single tap on a double-tap recognizer";
    // The count must match the two taps the recognizer asks for, and both taps together raise one
    // event.
    driver.Tap("Logo", 2);
    EXPECT_EQ(page->events, std::vector<std::string>{"double tap"});
}

TEST_F(DriverTest, ChoosesInPickers) {
    driver.Choose(*page->Choice, "Two");
    EXPECT_EQ(page->Choice->SelectedIndex(), 1);
    // A text that is not in the list is refused.
    EXPECT_THROW(driver.Choose(*page->Choice, "Three"), std::logic_error);
    EXPECT_EQ(driver.FindAll<Entry>().size(), 2u);
}

} // namespace
} // namespace Platform::Forms
