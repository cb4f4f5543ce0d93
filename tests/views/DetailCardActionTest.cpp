#include "ViewTestSupport.h"

#include "platform/forms/Label.h"
#include "sandbox/HttpServer.h"
#include "services/ApiConstants.h"
#include "services/ApiSettings.h"
#include "views/DetailCardView.h"
#include "app/Texts.h"

#include <cstdlib>
#include <string>

namespace ViewTests {
namespace {

using namespace Platform::Forms;
using KVAR::ApiModels::ItemRecord;
using KVAR::ApiModels::KvarRecord04;

// The KVAR server as the card sees it: the reachability check and the entry action both answer true unless a
// fault switch says otherwise. One per test process, since the client reads its root once.
Sandbox::HttpServer& KvarServer() {
    static auto* server = [] {
        auto* created = new Sandbox::HttpServer({}, [](const Sandbox::SandboxRequest&) {
            return Sandbox::SandboxResponse::Json("true");
        });
        ::setenv(std::string(PrimaryApiSettings::EnvironmentVariable).c_str(), (created->Origin() + "/api").c_str(), 1);
        return created;
    }();
    return *server;
}

const std::string ActionPath = "/api/" + std::string(ApiConstants::ItemActionOnePathPrefix) + "31";
const std::string PingPath = "/api/" + std::string(ApiConstants::ReachabilityPath);

class DetailCardActionTest : public ViewTest {
protected:
    DetailCardActionTest() : server(KvarServer()) {
        server.ClearFaults();
        server.ClearRequests();
        entry = std::make_shared<KvarRecord04>();
        entry->Id = 31;
        entry->Status = "open";
        card = std::make_shared<DetailCardView>();
        card->SetParentRecord(std::make_shared<ItemRecord>());
        card->SetItem(entry);
        Show(card);
    }

    // Clicks the action button and answers the confirmation; with yes, runs until the action has ended (it
    // holds the card while it runs).
    void ClickAndAnswer(bool yes) {
        auto idle = card.use_count();
        driver.Click(*card->ActionButton);
        auto confirmation = driver.Dialogs().Pending();
        ASSERT_TRUE(confirmation);
        EXPECT_EQ(confirmation->Kind, DialogKind::Confirmation);
        EXPECT_EQ(confirmation->Page, app->MainPage()) << "asked on the application's main page";
        EXPECT_EQ(confirmation->Title, Texts::ConfirmationTitle);
        EXPECT_EQ(confirmation->Message, Texts::CardActionQuestion);
        EXPECT_EQ(confirmation->Accept, Texts::YesText);
        EXPECT_EQ(confirmation->Cancel, Texts::NoText);
        driver.Confirm(yes);
        ASSERT_TRUE(driver.RunUntil([&] { return card.use_count() == idle; })) << "the action did not end";
    }

    std::vector<std::string> Requests() const {
        std::vector<std::string> requests;
        for (auto& request : server.Requests())
            requests.push_back(request.Method + " " + std::string(request.Path()));
        return requests;
    }

    std::vector<std::string> LabelTexts() {
        std::vector<std::string> texts;
        for (auto& label : driver.FindAll<Label>())
            texts.push_back(label->Text());
        return texts;
    }

    Sandbox::HttpServer& server;
    std::shared_ptr<KvarRecord04> entry;
    std::shared_ptr<DetailCardView> card;
};

TEST_F(DetailCardActionTest, DeclinedConfirmationSendsNothing) {
    ClickAndAnswer(false);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(card->ActionButton->IsVisible());
}

TEST_F(DetailCardActionTest, SuccessfulActionHidesTheButtonAndLeavesTheLabels) {
    auto before = LabelTexts();
    ClickAndAnswer(true);

    EXPECT_EQ(Requests(), (std::vector<std::string>{"GET " + PingPath, "POST " + ActionPath}));
    EXPECT_FALSE(card->ActionButton->IsVisible());
    EXPECT_EQ(entry->Status, Texts::CardDoneStatusText) << "written into the entry";
    EXPECT_EQ(LabelTexts(), before) << "records notify nobody: the status label keeps its text";
    EXPECT_EQ(driver.Dialogs().Shown().size(), 1u) << "no message after the confirmation";
}

TEST_F(DetailCardActionTest, RefusalKeepsTheButtonAndShowsNothing) {
    struct Case {
        const char* name;
        std::string method;
        std::string path;
        Sandbox::Fault fault;
        std::size_t requests;
    };
    for (const auto& [name, method, path, fault, requests] :
         {Case{"unreachable server", "GET", PingPath, Sandbox::Fault::WithStatus(503), 1},
          Case{"action answered false", "POST", ActionPath, Sandbox::Fault::WithJsonBody("false"), 2},
          Case{"action failed with a status", "POST", ActionPath, Sandbox::Fault::WithStatus(404), 2}}) {
        server.ClearFaults();
        server.ClearRequests();
        server.SetFault(method, path, fault);
        auto shownBefore = driver.Dialogs().Shown().size();

        ClickAndAnswer(true);
        EXPECT_EQ(Requests().size(), requests) << name;
        EXPECT_TRUE(card->ActionButton->IsVisible()) << name;
        EXPECT_EQ(entry->Status, "open") << name;
        EXPECT_EQ(driver.Dialogs().Shown().size(), shownBefore + 1) << name << ": only the confirmation";
    }
}

TEST_F(DetailCardActionTest, ErrorOfTheActionGoesToTheUnhandledErrorReporter) {
    server.SetFault("POST", ActionPath, Sandbox::Fault::Dropped());
    ClickAndAnswer(true);

    ASSERT_TRUE(driver.RunUntil([&] { return driver.Dialogs().PendingCount() > 0; }));
    auto alert = driver.Dialogs().Pending();
    ASSERT_TRUE(alert) << "the reporter shows the error on the main page";
    EXPECT_EQ(alert->Kind, DialogKind::Alert);
    driver.DismissAlert();
    EXPECT_TRUE(card->ActionButton->IsVisible());

    server.ClearFaults();
    ClickAndAnswer(true);
    EXPECT_FALSE(card->ActionButton->IsVisible()) << "the app keeps running";
}

} // namespace
} // namespace ViewTests
