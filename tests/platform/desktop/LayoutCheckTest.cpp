#include "platform/desktop/DesktopRun.h"
#include "platform/desktop/LayoutCheck.h"

#include "platform/forms/AbsoluteLayout.h"
#include "platform/forms/Application.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Button.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/Entry.h"
#include "platform/forms/Label.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/ScrollView.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/TestDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Platform::Desktop {
namespace {

using namespace Platform::Forms;

// A page that places each of its elements at a frame of its own, in window coordinates.
class FixturePage : public ContentPage {
public:
    FixturePage() {
        SetContent(Layout);
        NavigationPage::SetHasNavigationBar(*this, false);
    }
    void Place(std::shared_ptr<View> view, const Rectangle& frame) { Layout->Add(std::move(view), frame); }

    std::shared_ptr<AbsoluteLayout> Layout = std::make_shared<AbsoluteLayout>();
};

std::shared_ptr<Label> MakeLabel(const std::string& name, const std::string& text, double fontSize) {
    auto label = std::make_shared<Label>();
    label->SetName(name);
    label->SetText(text);
    label->SetFontSize(fontSize);
    return label;
}

class LayoutCheckTest : public testing::Test {
protected:
    static void SetUpTestSuite() { StartOffscreen(); }

    std::vector<LayoutFault> Check(const std::function<void(FixturePage&)>& build) {
        auto page = std::make_shared<FixturePage>();
        build(*page);
        auto application = std::make_shared<Application>();
        application->SetMainPage(page);
        driver.Start(application);
        screen = std::make_unique<OffscreenScreen>();
        screen->Show(application);
        driver.RunUntilIdle();
        return screen->CheckLayout();
    }

    static std::string All(const std::vector<LayoutFault>& faults) {
        std::string all;
        for (const auto& fault : faults)
            all += fault.Describe() + "\n";
        return all;
    }

    TestDriver driver;
    std::unique_ptr<OffscreenScreen> screen;
};

// Texts in frames that hold them, and a list taller than its scroll view, whose rows below the view's bottom are
// scrolled to, not cut.
TEST_F(LayoutCheckTest, APageWhoseTextsFitPasses) {
    const auto faults = Check([](FixturePage& page) {
        page.Place(MakeLabel("Caption", "Description", 14), {20, 100, 200, 30});
        auto wrapped = MakeLabel("Period", "Mon 03 Jun 2024 to 07 Jun 2024", 14);
        page.Place(wrapped, {20, 140, 170, 40});
        auto button = std::make_shared<Button>();
        button->SetText("Photo of this record");
        button->SetFontSize(17);
        page.Place(button, {20, 200, 350, 45});
        auto entry = std::make_shared<Entry>();
        entry->SetPlaceholder("User name");
        entry->SetText("demo");
        page.Place(entry, {20, 260, 200, 40});
        auto rows = std::make_shared<StackLayout>();
        for (int i = 0; i < 20; ++i)
            rows->Children().Add(MakeLabel("Row" + std::to_string(i), "Row " + std::to_string(i), 14));
        auto scroll = std::make_shared<ScrollView>();
        scroll->SetContent(rows);
        page.Place(scroll, {0, 600, 390, 150});
    });
    EXPECT_TRUE(faults.empty()) << All(faults);
}

// Each fixture shows one fault; the check names the page, the element, its text and what is wrong.
TEST_F(LayoutCheckTest, TextThatDoesNotFitAndElementsOutsideTheWindowFail) {
    const struct {
        const char* Case;
        std::function<void(FixturePage&)> Build;
        const char* Element;
        const char* Text;
        const char* Problem;
    } cases[] = {
        {"a long word in a narrow label",
         [](FixturePage& page) { page.Place(MakeLabel("Caption", "Description", 17), {5, 100, 80, 28}); },
         "Label Caption", "Description", "a word is cut"},
        {"a date that breaks at its hyphen",
         [](FixturePage& page) { page.Place(MakeLabel("Created", "2024-05-13 08:30", 14), {5, 100, 70, 60}); },
         "Label Created", "2024-05-13 08:30", "a word is cut"},
        {"a wrapped text in a short row",
         [](FixturePage& page) {
             page.Place(MakeLabel("Period", "Mon 03 Jun 2024 to 07 Jun 2024", 14), {0, 100, 100, 30});
         },
         "Label Period", "Mon 03 Jun 2024 to 07 Jun 2024", "lines"},
        {"an element past the window's right edge",
         [](FixturePage& page) { page.Place(MakeLabel("Created", "Created 2024-05-13", 14), {300, 100, 160, 22}); },
         "Label Created", "Created 2024-05-13", "lies partly outside the window"},
        {"a box below the window's bottom edge",
         [](FixturePage& page) {
             auto box = std::make_shared<BoxView>();
             box->SetName("Bar");
             page.Place(box, {0, 820, 390, 40});
         },
         "BoxView Bar", "", "lies partly outside the window"},
        {"a text under the home indicator",
         [](FixturePage& page) {
             auto footer = MakeLabel("Footer", "Choose an area to begin", 14);
             footer->SetHorizontalTextAlignment(TextAlignment::Center);
             page.Place(footer, {0, 814, 390, 30});
         },
         "Label Footer", "Choose an area to begin", "lies under what the device draws"},
        {"a button caption wider than the button",
         [](FixturePage& page) {
             auto button = std::make_shared<Button>();
             button->SetName("PhotoButton");
             button->SetText("Photo of this record");
             button->SetFontSize(17);
             page.Place(button, {20, 100, 100, 45});
         },
         "Button PhotoButton", "Photo of this record", "lines"},
        {"an entry's text wider than the entry",
         [](FixturePage& page) {
             auto entry = std::make_shared<Entry>();
             entry->SetName("UserNameEntry");
             entry->SetText("somebody with a long name");
             page.Place(entry, {20, 100, 90, 40});
         },
         "Entry UserNameEntry", "somebody with a long name", "does not fit its width"},
        {"an entry's placeholder wider than the entry",
         [](FixturePage& page) {
             auto entry = std::make_shared<Entry>();
             entry->SetName("PasswordEntry");
             entry->SetPlaceholder("Password of the account");
             page.Place(entry, {20, 100, 90, 40});
         },
         "Entry PasswordEntry", "Password of the account", "does not fit its width"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Case);
        const auto faults = Check(test.Build);
        ASSERT_EQ(faults.size(), 1u) << All(faults);
        EXPECT_EQ(faults[0].Page, "FixturePage");
        EXPECT_EQ(faults[0].Element, test.Element);
        EXPECT_EQ(faults[0].Text, test.Text);
        EXPECT_NE(faults[0].Problem.find(test.Problem), std::string::npos) << faults[0].Describe();
    }
}

// A label whose frame is wide enough, in a container that shows only part of it, is cut all the same.
TEST_F(LayoutCheckTest, TextCutByItsContainerFails) {
    const auto faults = Check([](FixturePage& page) {
        auto row = std::make_shared<AbsoluteLayout>();
        row->SetName("Row");
        row->Add(MakeLabel("Value", "Frozen fish, 20 boxes", 14), {0, 0, 300, 22});
        page.Place(row, {20, 100, 80, 22});
    });
    ASSERT_EQ(faults.size(), 1u) << All(faults);
    EXPECT_EQ(faults[0].Element, "Row/Label Value");
    EXPECT_NE(faults[0].Problem.find("is cut by what it lies in"), std::string::npos) << faults[0].Describe();
}

} // namespace
} // namespace Platform::Desktop
