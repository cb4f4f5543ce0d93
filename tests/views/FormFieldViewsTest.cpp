#include "ViewTestSupport.h"

#include "platform/core/DateTime.h"
#include "platform/forms/Label.h"
#include "platform/forms/StackLayout.h"
#include "views/FormFieldViews.h"
#include "app/Texts.h"

#include <string>
#include <vector>

namespace ViewTests {
namespace {

using namespace Platform::Forms;

class FormFieldViewsTest : public ViewTest {
protected:
    // Shows the fields one under the other, as the request form stacks them.
    template <class... Views>
    void ShowAll(const std::shared_ptr<Views>&... views) {
        auto stack = std::make_shared<StackLayout>();
        (stack->Children().Add(views), ...);
        Show(stack);
    }
};

TEST_F(FormFieldViewsTest, NewFieldsShowTheirDefaultCaptionsAnEmptyTextAndToday) {
    auto date = std::make_shared<DateFieldView>();
    auto text = std::make_shared<TextFieldView>();
    auto input = std::make_shared<InputFieldView>();
    ShowAll(date, text, input);

    auto captions = driver.FindAll<Label>();
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0]->Text(), Texts::DateFieldDefaultCaption);
    EXPECT_EQ(captions[1]->Text(), Texts::FieldDefaultCaption);
    EXPECT_EQ(captions[2]->Text(), Texts::FieldDefaultCaption);
    EXPECT_EQ(date->Date(), Platform::DateTime::Today());
    for (const auto& value : {text->GetValue(TextFieldView::TextProperty()), input->GetValue(InputFieldView::TextProperty())}) {
        ASSERT_TRUE(value.Is<std::string>()) << "an empty text, not a missing one";
        EXPECT_EQ(value.Get<std::string>(), "");
    }
}

TEST_F(FormFieldViewsTest, EntryAndTextFollowEachOtherBothWays) {
    auto text = std::make_shared<TextFieldView>();
    auto input = std::make_shared<InputFieldView>();
    ShowAll(text, input);

    driver.Type(*text->ValueEntry, "12,5");
    driver.Type(*input->ValueEntry, "Leave");
    EXPECT_EQ(text->Text(), "12,5");
    EXPECT_EQ(input->Text(), "Leave");

    text->SetText("7");
    input->SetText("Training");
    EXPECT_EQ(text->ValueEntry->Text(), "7");
    EXPECT_EQ(input->ValueEntry->Text(), "Training");
}

TEST_F(FormFieldViewsTest, CaptionsFollowTheirProperty) {
    auto date = std::make_shared<DateFieldView>();
    auto text = std::make_shared<TextFieldView>();
    ShowAll(date, text);
    date->SetLabel("Start");
    text->SetLabel("Amount");
    auto captions = driver.FindAll<Label>();
    EXPECT_EQ(captions[0]->Text(), "Start");
    EXPECT_EQ(captions[1]->Text(), "Amount");
}

TEST_F(FormFieldViewsTest, OptionsSwitchToThePickerAndSelectTheCurrentText) {
    const std::vector<std::string> options{"Leave", "Training", "Sick"};
    struct Case {
        const char* name;
        std::string text;
        std::optional<int> expected; // nothing: the picker's own choice
    };
    for (const auto& [name, text, expected] : {Case{"text among the options", "Training", 1},
                                               Case{"first option", "Leave", 0}, Case{"text not an option", "Holiday", -1},
                                               Case{"empty text leaves the selection to the picker", "", std::nullopt}}) {
        auto input = std::make_shared<InputFieldView>();
        Show(input);
        input->SetText(text);
        input->SetOptions({"x", "y", "z"});
        input->SetSelectedIndex(2);

        input->SetOptions(options);
        EXPECT_FALSE(input->ValueEntry->IsVisible()) << name;
        EXPECT_TRUE(input->ValuePicker->IsVisible()) << name;
        EXPECT_EQ(input->ValuePicker->Items().Count(), options.size()) << name;
        if (expected) {
            EXPECT_EQ(input->SelectedIndex(), *expected) << name;
        }
        EXPECT_EQ(input->ValuePicker->SelectedIndex(), input->SelectedIndex()) << name;
    }
}

TEST_F(FormFieldViewsTest, FieldsThatNeverHadOptionsShareOneEmptyList) {
    auto first = std::make_shared<InputFieldView>();
    auto second = std::make_shared<InputFieldView>();
    auto* firstList = first->GetValue(InputFieldView::OptionsProperty()).TryGet<std::vector<std::string>>();
    auto* secondList = second->GetValue(InputFieldView::OptionsProperty()).TryGet<std::vector<std::string>>();
    ASSERT_NE(firstList, nullptr);
    EXPECT_EQ(firstList, secondList);
    EXPECT_TRUE(firstList->empty());

    second->SetOptions({"Leave"});
    EXPECT_TRUE(first->Options().empty()) << "setting one field's options leaves the shared default alone";
}

TEST_F(FormFieldViewsTest, NotEditableDisablesTheEntryOnly) {
    auto input = std::make_shared<InputFieldView>();
    Show(input);
    input->SetIsEditable(false);
    EXPECT_FALSE(input->ValueEntry->IsEnabled());
    EXPECT_THROW(driver.Type(*input->ValueEntry, "x"), std::logic_error) << "the user cannot type into it";
    input->SetOptions({"Leave", "Training"});
    EXPECT_TRUE(input->ValuePicker->IsEnabled());
    driver.Choose(*input->ValuePicker, 1);
    EXPECT_EQ(input->SelectedIndex(), 1);
}

TEST_F(FormFieldViewsTest, CallbackHearsTheEnteredAndChosenValues) {
    auto input = std::make_shared<InputFieldView>();
    auto other = std::make_shared<TextFieldView>();
    ShowAll(input, other);
    input->SetText("before");
    std::vector<std::string> heard;
    input->ValueCallback = [&](const std::string& value) { heard.push_back(value); };

    driver.Type(*input->ValueEntry, " after");
    EXPECT_EQ(heard, std::vector<std::string>{"before"}) << "focus reports the text the entry held when focused";
    driver.PressReturn(*input->ValueEntry);
    driver.Type(*other->ValueEntry, "1");
    EXPECT_EQ(heard, (std::vector<std::string>{"before", "before after"})) << "losing focus reports nothing";

    heard.clear();
    input->SetOptions({"Leave", "Training"});
    driver.Choose(*input->ValuePicker, "Training");
    EXPECT_EQ(heard, std::vector<std::string>{"Training"});
}

TEST_F(FormFieldViewsTest, NoCallbackForAnEmptySelectionOrWithoutACallback) {
    auto input = std::make_shared<InputFieldView>();
    Show(input);
    driver.Type(*input->ValueEntry, "x");
    driver.PressReturn(*input->ValueEntry);
    input->SetOptions({"Leave", "Training"});
    driver.Choose(*input->ValuePicker, 0);

    std::vector<std::string> heard;
    input->ValueCallback = [&](const std::string& value) { heard.push_back(value); };
    input->SetText("Holiday");
    input->SetOptions({"Leave", "Training"});
    EXPECT_EQ(input->ValuePicker->SelectedIndex(), -1);
    EXPECT_TRUE(heard.empty()) << "the picker offers no value for an empty selection";
}

} // namespace
} // namespace ViewTests
