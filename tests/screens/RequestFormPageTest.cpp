// The request form builds a period request from what the user entered and submits it to the sandbox.

#include "tests/screens/PrimaryAreaTest.h"

#include "app/Texts.h"
#include "contracts/kvar/PeriodRequest.h"

#include "platform/core/DateTime.h"
#include "platform/forms/Entry.h"
#include "platform/json/JsonReader.h"

#include <chrono>

namespace ScreenTests {
namespace {

using namespace Platform::Forms;
using KVAR::ApiModels::PeriodRequest;
using Sandbox::AnswerGate;
using Sandbox::Fault;
using namespace std::chrono_literals;

const char SubmitPath[] = "/api/periods/request";

class RequestFormPageTest : public PrimaryAreaTest {
protected:
    // The overview from the menu (its load done), then the form from its new-request button.
    void Open() {
        OpenOverview();
        OpenForm();
        Kvar().ClearRequests();
    }
    // Back to the menu from the overview, once its reload has ended.
    void LeaveOverview() {
        ASSERT_EQ(driver.VisiblePage(), overview);
        WaitUntilLoaded();
        ClickButton(Texts::BackText);
        driver.RunUntilIdle();
        ASSERT_EQ(driver.VisiblePage(), menu);
    }

    void TypeAmount(std::string_view text) { driver.Type(*form->AmountField->ValueEntry, text); }

    // Taps submit and answers the confirmation, which is asked on the main page.
    void Submit(bool confirm = true) {
        ClickButton(Texts::SubmitText);
        ASSERT_TRUE(DialogArrives());
        const auto confirmation = driver.Dialogs().Pending();
        EXPECT_EQ(confirmation->Kind, DialogKind::Confirmation);
        EXPECT_EQ(confirmation->Page, Application()->MainPage());
        EXPECT_EQ(confirmation->Title, Texts::ConfirmationTitle);
        EXPECT_EQ(confirmation->Message, Texts::SubmitQuestion);
        EXPECT_EQ(confirmation->Accept, Texts::YesText);
        EXPECT_EQ(confirmation->Cancel, Texts::NoText);
        driver.Confirm(confirm);
    }

    std::vector<Sandbox::SandboxRequest> Submissions() {
        std::vector<Sandbox::SandboxRequest> found;
        for (auto& request : Kvar().Requests())
            if (request.Method == "PUT" && request.Path() == SubmitPath)
                found.push_back(request);
        return found;
    }

    // The alert on the main page that the submission ends with; the form stays open.
    void ExpectOutcomeAlert(const char* title, const char* message) {
        ExpectAlert({.Page = Application()->MainPage(), .Title = title, .Message = message, .Button = Texts::OkText});
        EXPECT_EQ(driver.VisiblePage(), form) << "the form stays open";
    }

    bool FormClosed() { return driver.VisiblePage() == overview; }
};

TEST_F(RequestFormPageTest, UntouchedFieldsSendTodayTwiceAndTheOverviewShowsTheNewPeriod) {
    Open();
    const std::size_t periodsBefore = PeriodRows();
    TypeAmount("12.50");
    Submit();
    ASSERT_TRUE(driver.RunUntil([&] { return FormClosed(); }, Patience));
    const auto sent = Submissions();
    ASSERT_EQ(sent.size(), 1u);
    const auto request = Platform::Json::Read<PeriodRequest>(sent[0].Body);
    EXPECT_EQ(request.Start, Platform::DateTime::Today());
    EXPECT_EQ(request.End, Platform::DateTime::Today());
    EXPECT_EQ(request.Text, std::optional<std::string>(""));
    EXPECT_FALSE(request.IsRange);
    EXPECT_FALSE(request.StateFlag);
    EXPECT_NE(sent[0].Body.find(R"("Amount":12.50,)"), std::string::npos) << sent[0].Body;

    // The overview reloads both lists, with one period more.
    WaitUntilLoaded();
    EXPECT_EQ(RequestLines(Kvar()),
              (std::vector<std::string>{"PUT /api/periods/request", "GET /api/quantities", "GET /api/periods"}));
    EXPECT_EQ(PeriodRows(), periodsBefore + 1);
}

TEST_F(RequestFormPageTest, AmountsInTheCurrentCultureKeepTheirScale) {
    struct Case {
        const char* Culture;
        const char* Typed;
        const char* Sent;
    };
    const Case cases[] = {
        {"en-US", "1,234.50", "1234.50"},
        {"de-DE", "1.234,50", "1234.50"},
        {"fr-FR", "1\u202F234,50", "1234.50"},
        {"nl-NL", "1.234,50", "1234.50"},
        {"en-US", " -0.750 ", "-0.750"},
        {"de-DE", "12,5-", "-12.5"},
        {"fr-FR", "1\u202F000\u202F000,0", "1000000.0"},
        {"nl-NL", "+7", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Culture) + " '" + c.Typed + "'");
        Platform::Culture::SetCurrent(*Platform::Culture::FromName(c.Culture));
        Open();
        TypeAmount(c.Typed);
        Submit();
        ASSERT_TRUE(driver.RunUntil([&] { return FormClosed(); }, Patience));
        const auto sent = Submissions();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_NE(sent[0].Body.find(std::string(R"("Amount":)") + c.Sent + ","), std::string::npos) << sent[0].Body;
        LeaveOverview();
    }
}

TEST_F(RequestFormPageTest, DeclinedConfirmationSendsNothingAndKeepsTheForm) {
    Open();
    TypeAmount("3");
    driver.Type(*form->RemarkField->ValueEntry, "keep me");
    Submit(false);
    driver.RunUntilIdle();
    EXPECT_TRUE(Submissions().empty());
    EXPECT_EQ(driver.VisiblePage(), form);
    EXPECT_EQ(form->AmountField->Text(), "3");
    EXPECT_EQ(form->RemarkField->Text(), "keep me");
}

TEST_F(RequestFormPageTest, ARefusedOrUnsentRequestKeepsEveryFieldAndCanBeSentAgain) {
    struct Case {
        const char* Name;
        Fault Failure;
        const char* Message;
    };
    const Case cases[] = {
        {"false body", Fault::WithJsonBody("false"), Texts::SubmitFailureMessage},
        {"server error", Fault::WithStatus(500), Texts::SubmitFailureMessage},
        {"connection dropped", Fault::Dropped(), Texts::SubmitErrorMessage},
        {"unreadable body", Fault::WithBody(Fault::BodyKind::Malformed), Texts::SubmitErrorMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Open();
        const auto start = Platform::DateTime(2025, 3, 3);
        driver.ChooseDate(*form->StartDateField->ValuePicker, start);
        TypeAmount("0.25");
        driver.Type(*form->RemarkField->ValueEntry, "dentist");
        Kvar().SetFault("PUT", SubmitPath, c.Failure);
        Submit();
        ExpectOutcomeAlert(Texts::SubmitFailureTitle, c.Message);
        EXPECT_EQ(form->StartDateField->Date(), start);
        EXPECT_EQ(form->AmountField->Text(), "0.25");
        EXPECT_EQ(form->RemarkField->Text(), "dentist");

        Kvar().ClearFaults();
        Submit();
        ASSERT_TRUE(driver.RunUntil([&] { return FormClosed(); }, Patience));
        const auto sent = Submissions();
        ASSERT_EQ(sent.size(), 2u);
        const auto again = Platform::Json::Read<PeriodRequest>(sent.back().Body);
        EXPECT_EQ(again.Start, start);
        EXPECT_EQ(again.Text, std::optional<std::string>("dentist"));
        LeaveOverview();
    }
}

TEST_F(RequestFormPageTest, AnAmountThatIsNoNumberSendsNothingAndSaysSo) {
    for (const char* typed : {"", "abc", "1e5", "(5)", "$5", "1.2.3", "79228162514264337593543950336"}) {
        SCOPED_TRACE(typed);
        Open();
        TypeAmount(typed);
        driver.Type(*form->RemarkField->ValueEntry, "kept");
        Submit();
        ExpectOutcomeAlert(Texts::AmountInvalidTitle, Texts::AmountInvalidMessage);
        EXPECT_EQ(form->AmountField->Text(), typed);
        EXPECT_EQ(form->RemarkField->Text(), "kept");
        EXPECT_TRUE(Submissions().empty());
        ClickButton(Texts::BackText);
        LeaveOverview();
    }
}

TEST_F(RequestFormPageTest, TwoConfirmedTapsSendTwoRequestsAndCloseTheFormOnce) {
    Open();
    TypeAmount("1");
    // The server holds the answers until both taps have sent their request.
    const auto gate = std::make_shared<AnswerGate>();
    Kvar().SetFault("PUT", SubmitPath, Fault::HeldBy(gate));
    Submit();
    Submit();
    ASSERT_TRUE(RunUntilHeld(*gate, 2));
    gate->Release();
    ASSERT_TRUE(driver.RunUntil([&] { return FormClosed(); }, Patience));
    EXPECT_EQ(Submissions().size(), 2u);
    // The second success finds the form gone: the overview stays, and nothing fails on the way.
    WaitUntilLoaded();
    ASSERT_TRUE(driver.RunUntil([&] { return RequestLines(Kvar()).size() >= 4; }, Patience));
    driver.RunUntilIdle();
    EXPECT_EQ(driver.VisiblePage(), overview);
    EXPECT_EQ(Navigation()->CurrentPage(), overview);
    const auto dialog = driver.Dialogs().Pending();
    EXPECT_FALSE(dialog) << dialog->Title << ": " << dialog->Message.value_or("");
}

} // namespace
} // namespace ScreenTests
