#include "tests/screens/ScreenTestSupport.h"

#include "app/Texts.h"
#include "screens/LoginPage.h"
#include "screens/PrimaryMenuPage.h"
#include "screens/SecondaryLoginPage.h"
#include "screens/SecondaryMenuPage.h"
#include "services/ApiConstants.h"

#include "platform/forms/BoxView.h"
#include "platform/forms/Button.h"
#include "platform/forms/Entry.h"
#include "platform/forms/StackLayout.h"

#include <nlohmann/json.hpp>

namespace ScreenTests {
namespace {

using namespace Platform::Forms;
using Sandbox::AnswerGate;
using Sandbox::Fault;

const std::string PingPath = "/api/" + std::string(ApiConstants::ReachabilityPath);
const std::string SendUserNamePath = "/api/" + std::string(ApiConstants::SendUserNamePath);

// What differs between the two login pages, for the cases they share.
struct Area {
    const char* Name;
    void (ScreenTest::*TapTile)();
    Sandbox::HttpServer& (ScreenTest::*Server)();
    std::string LoginPath;
    const char* Marker;
    bool (*IsLoginPage)(const Page&);
    bool (*IsMenu)(const Page&);
};

const Area Primary{"Primary", &ScreenTest::TapPrimaryTile, &ScreenTest::Kvar,
                   "/api/" + std::string(ApiConstants::LoginPath), Texts::PrimaryAreaId,
                   [](const Page& page) { return dynamic_cast<const LoginPage*>(&page) != nullptr; },
                   [](const Page& page) { return dynamic_cast<const PrimaryMenuPage*>(&page) != nullptr; }};
const Area Secondary{"Secondary", &ScreenTest::TapSecondaryTile, &ScreenTest::Cargomind,
                     "/api/" + std::string(ApiConstants::SecondaryLoginPath), Texts::SecondaryAreaId,
                     [](const Page& page) { return dynamic_cast<const SecondaryLoginPage*>(&page) != nullptr; },
                     [](const Page& page) { return dynamic_cast<const SecondaryMenuPage*>(&page) != nullptr; }};

class LoginPagesTest : public ScreenTest {
protected:
    // From the hub to the area's login page.
    std::shared_ptr<Page> OpenLogin(const Area& area) {
        (this->*area.TapTile)();
        auto page = driver.VisiblePage();
        EXPECT_TRUE(area.IsLoginPage(*page)) << page->ToString();
        return page;
    }

    std::string EntryText(const char* name) { return driver.Find<Entry>(name)->Text(); }

    void ExpectNothingStored() {
        EXPECT_TRUE(Application()->Properties().empty());
        EXPECT_EQ(StoredMarker(), std::nullopt);
        EXPECT_TRUE(SavedProperties().empty());
    }
};

// The cases that both login pages share, run for each.
class BothLoginPagesTest : public LoginPagesTest, public testing::WithParamInterface<const Area*> {
protected:
    const Area& area = *GetParam();
    bool IsPrimary() const { return &area == &Primary; }
    Sandbox::HttpServer& server = (this->*area.Server)();
};

INSTANTIATE_TEST_SUITE_P(Areas, BothLoginPagesTest, testing::Values(&Primary, &Secondary),
                         [](const testing::TestParamInfo<const Area*>& info) { return std::string(info.param->Name); });

TEST_P(BothLoginPagesTest, TheSameTreeButOnlyThePrimaryOffersToSendTheUserName) {
    OpenLogin(area);
    auto userName = driver.Find<Entry>(Texts::UserNameEntryName);
    auto password = driver.Find<Entry>(Texts::PasswordEntryName);
    EXPECT_EQ(userName->Placeholder(), Texts::UserNamePrompt);
    EXPECT_FALSE(userName->IsPassword());
    EXPECT_EQ(password->Placeholder(), Texts::PasswordPrompt);
    EXPECT_TRUE(password->IsPassword());

    auto* stack = dynamic_cast<StackLayout*>(userName->Parent());
    ASSERT_TRUE(stack);
    std::vector<std::string> children;
    for (const auto& child : stack->Children()) {
        if (auto button = std::dynamic_pointer_cast<Button>(child))
            children.push_back(button->Text());
        else if (std::dynamic_pointer_cast<BoxView>(child))
            children.push_back("line");
        else
            children.push_back(child == userName ? "user name" : child == password ? "password" : child->ToString());
    }
    std::vector<std::string> expected{"user name", "password", Texts::LoginCaption, "line"};
    if (IsPrimary())
        expected.push_back(Texts::SendUserNameCaption);
    expected.push_back(Texts::LoginCancelCaption);
    EXPECT_EQ(children, expected);
}

TEST_P(BothLoginPagesTest, UnreachableServerShowsOnlyItsAlertAndSendsNoLogin) {
    server.SetFault("GET", PingPath, Fault::WithStatus(503));
    auto page = OpenLogin(area);
    TypeAndLogIn(UserName, Password);

    ExpectAlert({.Page = page, .Title = Texts::LoginCaption, .Message = Texts::LoginUnreachableMessage, .Button = Texts::OkText});
    EXPECT_EQ(RequestLines(server), std::vector<std::string>{"GET " + PingPath});
    EXPECT_EQ(driver.Dialogs().Shown().size(), 1u);
    EXPECT_EQ(driver.VisiblePage(), page);
    EXPECT_EQ(EntryText(Texts::UserNameEntryName), UserName);
    EXPECT_EQ(EntryText(Texts::PasswordEntryName), Password);
    ExpectNothingStored();
}

TEST_P(BothLoginPagesTest, WrongPasswordShowsTheSignInFailedAlertAndKeepsTheTexts) {
    auto page = OpenLogin(area);
    TypeAndLogIn(UserName, "not the password");

    ExpectAlert({.Page = page, .Title = Texts::LoginCaption, .Message = Texts::SignInFailedMessage, .Button = Texts::OkText});
    EXPECT_EQ(RequestLines(server), (std::vector<std::string>{"GET " + PingPath, "POST " + area.LoginPath}));
    EXPECT_EQ(driver.VisiblePage(), page);
    EXPECT_EQ(EntryText(Texts::UserNameEntryName), UserName);
    EXPECT_EQ(EntryText(Texts::PasswordEntryName), "not the password");
    ExpectNothingStored();

    // Nothing is carried over: the next attempt with the right password signs in.
    driver.Clear(*driver.Find<Entry>(Texts::PasswordEntryName));
    driver.Type(Texts::PasswordEntryName, Password);
    ClickButton(Texts::LoginCaption);
    ASSERT_TRUE(driver.RunUntil([&] { return page->Parent() == nullptr; }));
}

TEST_P(BothLoginPagesTest, EntriesAreSentAsTheyStandEvenWhenEmpty) {
    auto page = OpenLogin(area);
    ClickButton(Texts::LoginCaption);
    ExpectAlert({.Page = page, .Title = Texts::LoginCaption, .Message = Texts::SignInFailedMessage, .Button = Texts::OkText});

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(requests[1].Body), (nlohmann::json{{"FirstText", ""}, {"SecondText", ""}}));
}

TEST_P(BothLoginPagesTest, SuccessWritesTheLoginSavesItThenPopsAndTheHubGoesOn) {
    auto page = OpenLogin(area);
    // When the page goes, the login has been written and saved.
    std::optional<PropertyMap> savedWhenLeaving;
    std::optional<std::string> markerWhenLeaving;
    auto subscription = page->Disappearing.Subscribe([&](BindableObject&, const EventArgs&) {
        savedWhenLeaving = SavedProperties();
        markerWhenLeaving = StoredMarker();
    });
    TypeAndLogIn(UserName, Password);
    ASSERT_TRUE(driver.RunUntil([&] { return savedWhenLeaving.has_value(); }));
    driver.RunUntilIdle();

    const auto stored = CurrentProperties();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_FALSE(std::get<std::string>(stored.at(std::string(ApiConstants::LoginTokenKey))).empty());
    EXPECT_EQ(std::get<std::string>(stored.at(Texts::LoginUserKey)), DisplayText);
    EXPECT_EQ(*savedWhenLeaving, stored);
    EXPECT_EQ(markerWhenLeaving, area.Marker);
    EXPECT_EQ(page->Parent(), nullptr);
    EXPECT_FALSE(driver.Dialogs().Pending());

    EXPECT_EQ(StackDepth(), 2u);
    EXPECT_TRUE(area.IsMenu(*driver.VisiblePage())) << driver.VisiblePage()->ToString();
    driver.PressBack();
    // Signed in here, the other area's tile is refused.
    ASSERT_EQ(driver.VisiblePage(), Hub());
    (this->*(IsPrimary() ? Secondary : Primary).TapTile)();
    ExpectAlert({.Page = Hub(), .Title = Texts::OtherAreaTitle, .Message = Texts::OtherAreaMessage, .Button = Texts::OkText});
    EXPECT_EQ(StackDepth(), 1u);
}

TEST_P(BothLoginPagesTest, CancelPopsAndWritesNothingAndBackKeepsThePage) {
    auto page = OpenLogin(area);
    driver.Type(Texts::UserNameEntryName, UserName);

    EXPECT_TRUE(driver.PressBack());
    EXPECT_EQ(driver.VisiblePage(), page);
    EXPECT_EQ(EntryText(Texts::UserNameEntryName), UserName);

    ClickButton(Texts::LoginCancelCaption);
    EXPECT_EQ(driver.VisiblePage(), Hub());
    EXPECT_EQ(StackDepth(), 1u);
    ExpectNothingStored();
    EXPECT_TRUE(RequestLines(server).empty());

    // A new visit gets a new page.
    EXPECT_NE(OpenLogin(area), page);
}

TEST_P(BothLoginPagesTest, AnAnswerWithoutAUsableTokenIsAFailedSignIn) {
    struct Case {
        const char* Name;
        std::string Answer;
    };
    const Case cases[] = {
        {"no token", R"({"FirstText":null,"SecondText":"Demo User"})"},
        {"empty token", R"({"FirstText":"","SecondText":"Demo User"})"},
        {"token with a line break", R"({"FirstText":"abc\r\nX-Injected: 1","SecondText":"Demo User"})"},
        {"token ending in a line feed", R"({"FirstText":"abc\n","SecondText":"Demo User"})"},
    };
    auto page = OpenLogin(area);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        server.SetFault("POST", area.LoginPath, Fault::WithJsonBody(c.Answer));
        TypeAndLogIn(UserName, Password);
        ExpectAlert({.Page = page, .Title = Texts::LoginCaption, .Message = Texts::SignInFailedMessage, .Button = Texts::OkText});
        EXPECT_EQ(driver.VisiblePage(), page);
        ExpectNothingStored();
        driver.Clear(*driver.Find<Entry>(Texts::UserNameEntryName));
        driver.Clear(*driver.Find<Entry>(Texts::PasswordEntryName));
    }
}

TEST_P(BothLoginPagesTest, ACancelWhileTheSignInIsSavedLeavesNothingSignedIn) {
    auto page = OpenLogin(area);
    const auto saves = HoldPropertySaves();
    TypeAndLogIn(UserName, Password);
    ASSERT_TRUE(driver.RunUntil([&] { return saves->SavesWaiting() == 1; }, Patience));

    ClickButton(Texts::LoginCancelCaption); // while the completion awaits its save
    saves->Release();
    ASSERT_TRUE(driver.RunUntil([&] { return page.use_count() == 1 || driver.Dialogs().Pending().has_value(); }, Patience));
    driver.RunUntilIdle();

    EXPECT_FALSE(driver.Dialogs().Pending()) << driver.Dialogs().Pending().value_or(ShownDialog{}).Message.value_or("");
    EXPECT_EQ(driver.VisiblePage(), Hub());
    EXPECT_EQ(StackDepth(), 1u);
    ExpectNothingStored();
    // And the next visit asks for a sign-in again.
    EXPECT_TRUE(area.IsLoginPage(*OpenLogin(area)));
}

TEST_P(BothLoginPagesTest, ASignInCutOffAtAnyCommitLeavesNoAreaLockedOut) {
    // The completion commits twice: the marker at once, the token with the save. A process killed in between
    // finds the marker without a token; the next start must count that as signed out.
    const auto& other = IsPrimary() ? Secondary : Primary;
    OpenLogin(area);
    const auto saves = HoldPropertySaves();
    TypeAndLogIn(UserName, Password);
    ASSERT_TRUE(driver.RunUntil([&] { return saves->SavesWaiting() == 1; }, Patience));
    saves->Drop(); // the process dies before the token reaches the disk
    Relaunch();
    EXPECT_TRUE(SavedProperties().empty());

    // The other area opens its login page, not the signed-in-elsewhere alert, and the stale marker is gone.
    auto otherLogin = OpenLogin(other);
    EXPECT_TRUE(other.IsLoginPage(*otherLogin));
    EXPECT_FALSE(driver.Dialogs().Pending());
    EXPECT_EQ(StoredMarker(), std::nullopt);
    ClickButton(Texts::LoginCancelCaption);

    // Cut off after the save: signed in, as the hub then tells.
    OpenLogin(area);
    TypeAndLogIn(UserName, Password);
    ASSERT_TRUE(driver.RunUntil([&] { return area.IsMenu(*driver.VisiblePage()); }, Patience));
    Relaunch();
    (this->*area.TapTile)();
    EXPECT_TRUE(area.IsMenu(*driver.VisiblePage())) << driver.VisiblePage()->ToString();
    driver.PressBack();
    (this->*other.TapTile)();
    ExpectAlert({.Page = Hub(), .Title = Texts::OtherAreaTitle, .Message = Texts::OtherAreaMessage, .Button = Texts::OkText});
}

TEST_P(BothLoginPagesTest, ASecondLoginTapWhileSigningInIsIgnored) {
    auto page = OpenLogin(area);
    TypeAndLogIn(UserName, Password);
    ClickButton(Texts::LoginCaption); // while the first sign-in runs
    ASSERT_TRUE(driver.RunUntil([&] { return page->Parent() == nullptr; }));
    driver.RunUntilIdle();

    EXPECT_EQ(RequestLines(server), (std::vector<std::string>{"GET " + PingPath, "POST " + area.LoginPath}));
    EXPECT_EQ(Navigation()->RootPage(), Hub());
    EXPECT_EQ(StackDepth(), 2u) << "one pop: the hub stays, with the menu above it";
    EXPECT_TRUE(area.IsMenu(*driver.VisiblePage())) << driver.VisiblePage()->ToString();
    EXPECT_FALSE(driver.Dialogs().Pending());
}

TEST_P(BothLoginPagesTest, CancelWhileSigningInDropsTheAnswer) {
    // The server holds the sign-in's answer until the cancel below has been tapped.
    const auto gate = std::make_shared<AnswerGate>();
    server.SetFault("POST", area.LoginPath, Fault::HeldBy(gate));
    auto page = OpenLogin(area);
    TypeAndLogIn(UserName, Password);
    ASSERT_TRUE(RunUntilHeld(*gate, 1));

    ClickButton(Texts::LoginCancelCaption); // while the sign-in is under way
    EXPECT_EQ(driver.VisiblePage(), Hub());
    gate->Release();
    // The answer arrives after the page that asked for it has gone.
    ASSERT_TRUE(driver.RunUntil([&] { return page.use_count() == 1; })) << "the sign-in did not end";
    driver.RunUntilIdle();

    EXPECT_EQ(StackDepth(), 1u);
    EXPECT_FALSE(driver.Dialogs().Pending());
    ExpectNothingStored();
}

TEST_P(BothLoginPagesTest, AFailedSignInIsReportedAndThePageStaysUsable) {
    struct Case {
        const char* Name;
        Fault Answer;
    };
    for (const auto& c : {Case{"connection lost", Fault::Dropped()},
                          Case{"unreadable body", Fault::WithBody(Fault::BodyKind::Malformed)}}) {
        SCOPED_TRACE(c.Name);
        server.SetFault("POST", area.LoginPath, c.Answer);
        auto page = driver.VisiblePage() == Hub() ? OpenLogin(area) : driver.VisiblePage();
        driver.Clear(*driver.Find<Entry>(Texts::UserNameEntryName));
        driver.Clear(*driver.Find<Entry>(Texts::PasswordEntryName));
        TypeAndLogIn(UserName, Password);

        ASSERT_TRUE(DialogArrives());
        auto alert = *driver.Dialogs().Pending();
        EXPECT_EQ(alert.Title, "Error") << "the unhandled-error reporter's alert: " << alert.Message.value_or("");
        EXPECT_EQ(alert.Page, Application()->MainPage());
        EXPECT_FALSE(alert.Message.value_or("").empty());
        driver.DismissAlert();
        EXPECT_EQ(driver.VisiblePage(), page);
        EXPECT_EQ(EntryText(Texts::UserNameEntryName), UserName);
        EXPECT_EQ(EntryText(Texts::PasswordEntryName), Password);
        ExpectNothingStored();
    }
    // The failed flows are over: the next tap signs in.
    server.ClearFaults();
    auto page = driver.VisiblePage();
    ClickButton(Texts::LoginCaption);
    ASSERT_TRUE(driver.RunUntil([&] { return page->Parent() == nullptr; }));
}

class SendUserNameTest : public LoginPagesTest {
protected:
    void SetUp() override { page = OpenLogin(Primary); }
    void Send() { ClickButton(Texts::SendUserNameCaption); }

    std::shared_ptr<Page> page;
};

TEST_F(SendUserNameTest, AnEmptyUserNameIsAskedForAndNothingIsSent) {
    Send();
    ExpectAlert({.Page = page, .Title = Texts::UserNamePrompt, .Message = Texts::MissingUserNameMessage, .Button = Texts::OkText});
    driver.Type(Texts::UserNameEntryName, "x");
    driver.Clear(*driver.Find<Entry>(Texts::UserNameEntryName));
    Send();
    ExpectAlert({.Page = page, .Title = Texts::UserNamePrompt, .Message = Texts::MissingUserNameMessage, .Button = Texts::OkText});
    EXPECT_TRUE(RequestLines(Kvar()).empty());
}

TEST_F(SendUserNameTest, TheServersAnswerIsShownAndSpacesCountAsAName) {
    struct Case {
        const char* Typed;
        const char* Message;
    };
    for (const auto& c : {Case{UserName, Texts::UserNameSentMessage}, Case{"nobody", Texts::UserNameNotSentMessage},
                          Case{"   ", Texts::UserNameNotSentMessage}}) {
        SCOPED_TRACE(c.Typed);
        Kvar().ClearRequests();
        driver.Clear(*driver.Find<Entry>(Texts::UserNameEntryName));
        driver.Type(Texts::UserNameEntryName, c.Typed);
        driver.Type(Texts::PasswordEntryName, "typed, never sent");
        Send();

        ExpectAlert({.Page = page, .Title = Texts::SendTitle, .Message = c.Message, .Button = Texts::OkText});
        const auto requests = Kvar().Requests();
        ASSERT_EQ(requests.size(), 1u) << "no reachability check comes first";
        EXPECT_EQ(requests[0].Method + " " + std::string(requests[0].Path()), "POST " + SendUserNamePath);
        EXPECT_EQ(nlohmann::json::parse(requests[0].Body),
                  (nlohmann::json{{"FirstText", c.Typed}, {"SecondText", nullptr}}));
        EXPECT_EQ(driver.VisiblePage(), page);
        driver.Clear(*driver.Find<Entry>(Texts::PasswordEntryName));
    }
    EXPECT_TRUE(Application()->Properties().empty());
}

TEST_F(SendUserNameTest, AFailedSendIsNotSentAndTapsWhileSendingAreIgnored) {
    driver.Type(Texts::UserNameEntryName, UserName);
    Kvar().SetFault("POST", SendUserNamePath, Fault::WithStatus(500));
    Send();
    ExpectAlert({.Page = page, .Title = Texts::SendTitle, .Message = Texts::UserNameNotSentMessage, .Button = Texts::OkText});

    Kvar().ClearRequests();
    const auto gate = std::make_shared<AnswerGate>();
    Kvar().SetFault("POST", SendUserNamePath, Fault::HeldBy(gate));
    Send();
    ASSERT_TRUE(RunUntilHeld(*gate, 1));
    Send(); // both while the first send is under way
    ClickButton(Texts::LoginCaption);
    gate->Release();
    ExpectAlert({.Page = page, .Title = Texts::SendTitle, .Message = Texts::UserNameSentMessage, .Button = Texts::OkText});
    driver.RunUntilIdle();
    EXPECT_EQ(RequestLines(Kvar()), std::vector<std::string>{"POST " + SendUserNamePath});
    EXPECT_FALSE(driver.Dialogs().Pending());
}

} // namespace
} // namespace ScreenTests
