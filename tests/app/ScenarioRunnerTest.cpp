#include "app/ScenarioRunner.h"
#include "app/Texts.h"
#include "tests/app/AppTestSupport.h"
#include "app/AppDelegate.h"
#include "screens/RootPage.h"

#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/Entry.h"
#include "platform/forms/Label.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/TestDriver.h"
#include "platform/forms/layout/Screen.h"
#include "platform/media/Camera.h"
#include "platform/media/MediaCapture.h"
#include "platform/tasks/Dispatcher.h"
#include "platform/tasks/FireAndForget.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/StateDatabase.h"
#include "platform/storage/TemporaryDataDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

TEST(ScenarioParseTest, ReadsStepsTargetsAndTexts) {
    const auto steps = ParseScenario("# a comment\n"
                                     "\n"
                                     "  tap \"Log in\"  \n"
                                     "type UserNameEntry field.user and more\n"
                                     "type \"User name\" \n"
                                     "answer OK\n"
                                     "back\n"
                                     "wait\n"
                                     "wait-for PageGrid\n"
                                     "expect-dialog \"Signed in elsewhere\"\n"
                                     "wait-for-dialog \"Log in\"\n");
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps[0].Line, 3);
    EXPECT_EQ(steps[0].Verb, "tap");
    EXPECT_EQ(steps[0].Target, "Log in");
    EXPECT_EQ(steps[1].Target, "UserNameEntry");
    EXPECT_EQ(steps[1].Text, "field.user and more");
    EXPECT_EQ(steps[2].Target, "User name");
    EXPECT_EQ(steps[2].Text, "");
    EXPECT_EQ(steps[3].Target, "OK");
    EXPECT_EQ(steps[4].Verb, "back");
    EXPECT_EQ(steps[7].Target, "Signed in elsewhere");
    EXPECT_EQ(steps[8].Verb, "wait-for-dialog");
    EXPECT_EQ(steps[8].Target, "Log in");
}

TEST(ScenarioParseTest, BadLinesNameTheirLine) {
    struct Case {
        const char* Text;
        const char* Message;
    };
    for (const auto& c : {Case{"expect x\nfly away\n", "line 2: unknown step 'fly'"},
                          Case{"tap\n", "line 1: a target is missing"},
                          Case{"tap \"Log in\n", "line 1: the quoted target has no closing quote"},
                          Case{"back now\n", "line 1: unexpected text after the step: 'now'"},
                          Case{"click OK twice\n", "line 1: unexpected text after the step: 'twice'"},
                          Case{"camera broken\n",
                               "line 1: unknown camera setting 'broken' (available, unavailable or no-photos)"},
                          Case{"clear Password now\n", "line 1: unexpected text after the step: 'now'"}}) {
        SCOPED_TRACE(c.Text);
        try {
            (void)ParseScenario(c.Text);
            ADD_FAILURE() << "no error";
        } catch (const ScenarioError& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
    }
}

// A form field is named by its view, since its entry has the same name in every field.
TEST(ScenarioTypeTest, TypesIntoTheEntryOrTheOneEntryOfAView) {
    using namespace Platform::Forms;
    auto field = [](const char* name, int entries) {
        auto view = std::make_shared<ContentView>();
        view->SetName(name);
        auto stack = std::make_shared<StackLayout>();
        auto caption = std::make_shared<Label>();
        caption->SetText(name);
        stack->Children().Add(caption);
        for (int i = 0; i < entries; ++i) {
            auto entry = std::make_shared<Entry>();
            entry->SetName("ValueEntry");
            stack->Children().Add(entry);
        }
        view->SetContent(stack);
        return view;
    };
    auto fields = std::make_shared<StackLayout>();
    for (auto [name, entries] : {std::pair{"AmountField", 1}, {"RemarkField", 1}, {"RangeField", 2}, {"Note", 0}})
        fields->Children().Add(field(name, entries));
    auto page = std::make_shared<ContentPage>();
    page->SetContent(fields);
    auto application = std::make_shared<Application>();
    application->SetMainPage(page);
    Screen screen;
    screen.Show(application);
    TestDriver driver;
    driver.Start(application);
    std::ostringstream out;
    ScenarioRunner runner(driver, screen, out);

    for (const auto& step : ParseScenario("type AmountField 12,50\ntype RemarkField day off\n"))
        runner.RunStep(step);
    auto entries = driver.FindAll<Entry>();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0]->Text(), "12,50");
    EXPECT_EQ(entries[1]->Text(), "day off");

    struct Case {
        const char* Step;
        const char* Error;
    };
    for (const auto& c : {Case{"type RangeField 1", "'RangeField' is no entry and holds 2 entries"},
                          Case{"type Note 1", "'Note' is no entry and holds 0 entries"},
                          Case{"type ValueEntry 1", "4 elements on the visible page are 'ValueEntry'"}}) {
        SCOPED_TRACE(c.Step);
        try {
            runner.RunStep(ParseScenario(c.Step).at(0));
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.Error);
        }
    }
}

class ScenarioRunTest : public testing::Test {
protected:
    void SetUp() override { AppDelegate::SetRootPageFactory(&CreateRootPage); }
    void TearDown() override {
        if (launched_) {
            EXPECT_TRUE(AppTests::StorageFolderAppears());
        }
        Platform::Forms::Application::SetPropertiesStore(nullptr);
        Platform::Storage::StateDatabase::CloseShared();
        Platform::Media::Camera::SetSetup({});
    }

    int Run(const std::string& scenario, bool printEveryScreen = false) {
        const auto file = dataDirectory_.Path() / "scenario.txt";
        std::ofstream(file) << scenario;
        out_.str({});
        err_.str({});
        const int exitCode = RunScenarioFile(file, out_, err_, {}, printEveryScreen);
        launched_ = launched_ || exitCode != 2;
        return exitCode;
    }

    Platform::Storage::TemporaryDataDirectory dataDirectory_;
    std::ostringstream out_;
    std::ostringstream err_;
    bool launched_ = false;
};

TEST_F(ScenarioRunTest, ShippedHomeHubScenarioPasses) {
    std::ifstream shipped(std::string(FIELDAPP_SOURCE_DIR) + "/app/scenarios/home-hub.txt");
    ASSERT_TRUE(shipped);
    std::stringstream text;
    text << shipped.rdbuf();
    EXPECT_EQ(Run(text.str()), 0) << out_.str() << err_.str();
    EXPECT_NE(out_.str().find("Label \"Field work\""), std::string::npos);
    EXPECT_NE(out_.str().find("steps passed"), std::string::npos);
}

// The page is printed at the start, and after each step only when asked: on a long list each print is long.
TEST_F(ScenarioRunTest, PrintsThePageAtTheStartAndAfterEveryStepOnlyWhenAsked) {
    auto prints = [this] {
        int count = 0;
        for (auto at = out_.str().find("\nScreen "); at != std::string::npos; at = out_.str().find("\nScreen ", at + 1))
            ++count;
        return count;
    };
    const std::string scenario = "wait\nexpect \"Field work\"\nwait\n";
    EXPECT_EQ(Run(scenario), 0) << out_.str();
    EXPECT_EQ(prints(), 1) << out_.str();
    EXPECT_EQ(Run(scenario, true), 0) << out_.str();
    EXPECT_EQ(prints(), 4) << out_.str();
}

TEST_F(ScenarioRunTest, TilesAlertsAndAnswers) {
    // An area marker without a login token is what a sign-in cut off before its save leaves: the hub counts it as
    // signed out, so the other area's tile opens its login page instead of the signed-in-elsewhere alert.
    Platform::Storage::Preferences::Set(Texts::ActiveAreaKey, Texts::SecondaryAreaId);
    EXPECT_EQ(Run("tap tile_primary.png\n", true), 0) << out_.str();
    EXPECT_EQ(out_.str().find("dialog: alert \"Signed in elsewhere\""), std::string::npos);
    EXPECT_NE(out_.str().find("LoginPage"), std::string::npos);
}

TEST_F(ScenarioRunTest, AFailingStepStopsTheRunWithItsReason) {
    EXPECT_EQ(Run("expect \"Field work\"\nexpect Nowhere\nexpect \"Field work\"\n"), 1);
    EXPECT_NE(out_.str().find("FAILED at line 2: nothing on the visible page is named or shows 'Nowhere'"),
              std::string::npos);
    EXPECT_EQ(out_.str().find("line 3:"), std::string::npos);

    EXPECT_EQ(Run("answer OK\n"), 1);
    EXPECT_NE(out_.str().find("no dialog is on screen to answer"), std::string::npos);
    EXPECT_EQ(Run("tap \"Field work\"\n"), 1); // a label takes no taps
    EXPECT_NE(out_.str().find("reached nothing that reacts"), std::string::npos);
}

// A page of two entries, the second a password entry, and a button whose alert comes after a worker's delay,
// as an answer from a server does.
class ScenarioPageTest : public testing::Test {
protected:
    ScenarioPageTest() {
        auto page = std::make_shared<Platform::Forms::ContentPage>();
        auto stack = std::make_shared<Platform::Forms::StackLayout>();
        userName_ = std::make_shared<Platform::Forms::Entry>();
        userName_->SetPlaceholder("User name");
        password_ = std::make_shared<Platform::Forms::Entry>();
        password_->SetPlaceholder("Password");
        password_->SetIsPassword(true);
        auto later = std::make_shared<Platform::Forms::Button>();
        later->SetText("Later");
        later->Clicked.Subscribe([page = page.get()](Platform::Forms::BindableObject&, const Platform::Forms::EventArgs&) {
            AlertAfterADelay(*page);
        });
        stack->Children().Add(userName_);
        stack->Children().Add(password_);
        stack->Children().Add(later);
        page->SetContent(stack);
        app_ = std::make_shared<Platform::Forms::Application>();
        app_->SetMainPage(page);
        screen_.Show(app_);
        driver_.Start(app_);
    }

    static Platform::FireAndForget AlertAfterADelay(Platform::Forms::Page& page) {
        co_await Platform::Task<>::Delay(20);
        co_await page.DisplayAlert("Answered", "The answer came.", "OK");
    }

    bool Run(const std::string& scenario) {
        out_.str({});
        ScenarioRunner runner(driver_, screen_, out_);
        return runner.Run(ParseScenario(scenario));
    }

    Platform::Forms::TestDriver driver_;
    Platform::Forms::Screen screen_;
    std::shared_ptr<Platform::Forms::Application> app_;
    std::shared_ptr<Platform::Forms::Entry> userName_;
    std::shared_ptr<Platform::Forms::Entry> password_;
    std::ostringstream out_;
};

TEST_F(ScenarioPageTest, TextTypedIntoAPasswordEntryIsNeverPrinted) {
    EXPECT_TRUE(Run("type \"User name\" field.user\ntype Password wrong\nclear Password\ntype Password s3cret words\n"))
        << out_.str();
    EXPECT_EQ(password_->Text(), "s3cret words");
    EXPECT_EQ(userName_->Text(), "field.user");
    EXPECT_EQ(out_.str().find("s3cret"), std::string::npos) << out_.str();
    EXPECT_EQ(out_.str().find("wrong"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("-- line 4: type Password ************\n"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("-- line 1: type \"User name\" field.user\n"), std::string::npos) << out_.str();
}

TEST_F(ScenarioPageTest, WaitForDialogWaitsForAnAnswerFromElsewhere) {
    EXPECT_TRUE(Run("click Later\nwait-for-dialog Answered\nanswer OK\n")) << out_.str();
    EXPECT_NE(out_.str().find("dialog: alert \"Answered\" \"The answer came.\" [OK]"), std::string::npos);
    EXPECT_FALSE(driver_.Dialogs().Pending());
}

// A UI thread that never runs dry (each action posts the next and changes the page) must not hold a wait
// past its time: without a deadline checked between actions, these steps would never return.
TEST_F(ScenarioPageTest, WaitsEndAtTheirDeadlineWhileUiWorkKeepsComing) {
    struct Busy {
        bool Stop = false;
        int Round = 0;
        std::function<void()> Next;
    };
    auto busy = std::make_shared<Busy>();
    busy->Next = [weak = std::weak_ptr(busy), entry = userName_] {
        auto alive = weak.lock();
        if (!alive || alive->Stop)
            return;
        entry->SetPlaceholder("User name " + std::to_string(++alive->Round % 2));
        Platform::Dispatcher::Main()->Post(alive->Next);
    };
    Platform::Dispatcher::Main()->Post(busy->Next);

    ScenarioRunner runner(driver_, screen_, out_);
    runner.WaitForTimeout = std::chrono::milliseconds(100);
    struct Case {
        const char* Step;
        const char* Error;
    };
    for (const auto& c : {Case{"wait-for Nowhere", "'Nowhere' did not show within 100 ms"},
                          Case{"wait-for-dialog Never", "no dialog \"Never\" showed within 100 ms"}}) {
        SCOPED_TRACE(c.Step);
        const int before = busy->Round;
        try {
            runner.RunStep(ParseScenario(c.Step).at(0));
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.Error);
        }
        EXPECT_GT(busy->Round, before); // the work went on meanwhile
    }
    busy->Stop = true;
    driver_.RunUntilIdle();
}

// A scenario can fit the device without a camera, or with one that takes no photos, so that the screens'
// camera alerts can be walked through headless.
TEST_F(ScenarioRunTest, TheCameraStepFitsTheDevice) {
    using Platform::Media::CameraSetup;
    auto& media = Platform::Media::MediaCapture::Current();
    EXPECT_EQ(Run("camera unavailable\n"), 0) << out_.str();
    EXPECT_EQ(Platform::Media::Camera::Setup(), (CameraSetup{.CameraAvailable = false, .TakePhotoSupported = true}));
    EXPECT_FALSE(media.IsCameraAvailable());
    EXPECT_EQ(Run("camera no-photos\n"), 0) << out_.str();
    EXPECT_TRUE(media.IsCameraAvailable());
    EXPECT_FALSE(media.IsTakePhotoSupported());
    EXPECT_EQ(Run("camera available\n"), 0) << out_.str();
    EXPECT_EQ(Platform::Media::Camera::Setup(), CameraSetup{});
}

TEST_F(ScenarioRunTest, AnUnreadableScenarioIsAUsageError) {
    EXPECT_EQ(RunScenarioFile(dataDirectory_.Path() / "missing.txt", out_, err_), 2);
    EXPECT_EQ(Run("jump\n"), 2);
    EXPECT_NE(err_.str().find("line 1: unknown step 'jump'"), std::string::npos);
}

} // namespace
