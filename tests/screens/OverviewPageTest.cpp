// The overview loads its two lists on a worker each time it appears, against the loopback sandbox.

#include "tests/screens/PrimaryAreaTest.h"

#include "app/Texts.h"
#include "views/PeriodRowView.h"
#include "views/QuantityRowView.h"

#include "platform/core/Log.h"
#include "platform/forms/Label.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace ScreenTests {
namespace {

using namespace Platform::Forms;
using Sandbox::AnswerGate;
using Sandbox::Fault;
using namespace std::chrono_literals;

const std::string Quantities = "GET /api/quantities";
const std::string Periods = "GET /api/periods";
const std::vector<std::string> BothLists = {Quantities, Periods};
const std::vector<std::string> LoadedLeads = {Texts::QuantityNumberHeading, "1", "2", "3"};

// The request lines, a request repeated at once counted once: the client sends a request again when the
// connection it reused was dropped before any answer.
std::vector<std::string> DistinctRequestLines(const Sandbox::HttpServer& server) {
    auto lines = RequestLines(server);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

// Collects what goes to the diagnostic log while it lives.
class LogCapture {
public:
    LogCapture()
        : previous_(Platform::Log::SetSink([this](std::string_view line) {
              std::lock_guard lock(mutex_);
              lines_.emplace_back(line);
          })) {}
    ~LogCapture() { Platform::Log::SetSink(previous_); }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    Platform::Log::Sink previous_;
};

using OverviewPageTest = PrimaryAreaTest;

TEST_F(OverviewPageTest, HeadingRowThenQuantitiesThenPeriodsNotBefore200ms) {
    OpenOverview();
    EXPECT_EQ(RequestLines(Kvar()), BothLists);
    EXPECT_GE(Kvar().Requests().at(0).ReceivedAt - opened, 200ms);
    EXPECT_EQ(QuantityLeads(), LoadedLeads);
    auto heading = std::dynamic_pointer_cast<QuantityRowView>(overview->QuantityList->Children()[0]);
    EXPECT_EQ(heading->AmountLabel3->Text(), Texts::QuantityThirdHeading);
    EXPECT_EQ(heading->Item(), std::make_shared<QuantityRowView>()->Item()) << "the default: never set";
    auto first = std::dynamic_pointer_cast<QuantityRowView>(overview->QuantityList->Children()[1]);
    EXPECT_EQ(first->Item()->Number, 1);
    auto firstPeriod = std::dynamic_pointer_cast<PeriodRowView>(overview->PeriodList->Children()[0]);
    EXPECT_EQ(firstPeriod->TextLabel->Text(), "Summer week");
    EXPECT_EQ(PeriodRows(), ListedPeriods());
}

TEST_F(OverviewPageTest, BackFromTheFormReloadsBothListsWithANewHeadingRow) {
    OpenOverview();
    const auto firstHeading = overview->QuantityList->Children()[0];
    OpenForm();
    ClickButton(Texts::BackText); // the form's
    ASSERT_EQ(driver.VisiblePage(), overview);
    EXPECT_TRUE(overview->IsLoading);
    EXPECT_TRUE(overview->QuantityList->Children().Empty()) << "emptied on appearing";
    EXPECT_EQ(PeriodRows(), 0u);
    WaitUntilLoaded();
    EXPECT_EQ(RequestLines(Kvar()), (std::vector<std::string>{Quantities, Periods, Quantities, Periods}));
    EXPECT_EQ(QuantityLeads(), LoadedLeads);
    EXPECT_NE(overview->QuantityList->Children()[0], firstHeading);
    EXPECT_EQ(PeriodRows(), ListedPeriods());
}

TEST_F(OverviewPageTest, AppearingAgainWhileLoadingNeitherClearsNorLoadsTwice) {
    // The server holds the periods until the form has opened and closed.
    const auto gate = std::make_shared<AnswerGate>();
    Kvar().SetFault("GET", "/api/periods", Fault::HeldBy(gate));
    OpenOverview(false);
    ASSERT_TRUE(driver.RunUntil([&] { return overview->QuantityList->Children().Count() == 4; }, Patience));
    OpenForm();
    ClickButton(Texts::BackText);
    ASSERT_EQ(driver.VisiblePage(), overview);
    EXPECT_EQ(overview->QuantityList->Children().Count(), 4u) << "not cleared";
    gate->Release();
    WaitUntilLoaded();
    EXPECT_EQ(RequestLines(Kvar()), BothLists);
    EXPECT_EQ(QuantityLeads(), LoadedLeads);
    Kvar().ClearFaults();
    EXPECT_EQ(PeriodRows(), ListedPeriods());
}

TEST_F(OverviewPageTest, AFailedLoadKeepsWhatWasShownAndThePageNeverReloads) {
    struct Case {
        const char* Name;
        const char* Path;
        Fault Failure;
        std::vector<std::string> Requested;
        std::vector<std::string> Leads; // what the quantity list keeps
        bool Logged;                    // an error, not a refusal: it goes to the diagnostic log
    };
    const Case cases[] = {
        {"quantities refused", "/api/quantities", Fault::WithStatus(500), {Quantities}, {Texts::QuantityNumberHeading},
         false},
        {"periods refused", "/api/periods", Fault::WithStatus(503), BothLists, LoadedLeads, false},
        {"quantities unreadable", "/api/quantities", Fault::WithBody(Fault::BodyKind::Malformed), {Quantities}, {},
         true},
        {"periods connection dropped", "/api/periods", Fault::Dropped(), BothLists, LoadedLeads, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Kvar().ClearRequests();
        Kvar().SetFault("GET", c.Path, c.Failure);
        const LogCapture log;
        OpenOverview(false);
        if (c.Logged)
            ASSERT_TRUE(driver.RunUntil([&] { return !log.Lines().empty(); }, Patience));
        else
            ASSERT_TRUE(driver.RunUntil([&] { return QuantityLeads() == c.Leads; }, Patience));
        ASSERT_TRUE(Kvar().WaitForRequests(c.Requested.size(), Patience));
        driver.RunUntilIdle();
        EXPECT_EQ(DistinctRequestLines(Kvar()), c.Requested);
        EXPECT_EQ(QuantityLeads(), c.Leads);
        EXPECT_EQ(PeriodRows(), 0u);
        EXPECT_TRUE(overview->IsLoading) << "stays set for the rest of the page's life";
        EXPECT_FALSE(driver.Dialogs().Pending()) << "no alert";
        if (c.Logged)
            EXPECT_NE(log.Lines().at(0).find("not loaded"), std::string::npos) << log.Lines().at(0);
        else
            EXPECT_TRUE(log.Lines().empty());

        // Back from the form, the page keeps what it shows and loads nothing, even once the fault is gone.
        Kvar().ClearFaults();
        const std::size_t requested = Kvar().Requests().size();
        OpenForm();
        ClickButton(Texts::BackText);
        ASSERT_EQ(driver.VisiblePage(), overview);
        EXPECT_EQ(QuantityLeads(), c.Leads);
        EXPECT_FALSE(Kvar().WaitForRequests(requested + 1, 500ms));
        driver.RunUntilIdle();
        EXPECT_EQ(QuantityLeads(), c.Leads);

        // The next overview from the menu starts afresh.
        ClickButton(Texts::BackText);
        ASSERT_EQ(driver.VisiblePage(), menu);
        OpenOverview();
        EXPECT_EQ(QuantityLeads(), LoadedLeads);
        ClickButton(Texts::BackText);
        driver.RunUntilIdle();
    }
}

TEST_F(OverviewPageTest, BackAndNewRequestActAtOnceWhileALoadRuns) {
    const auto gate = std::make_shared<AnswerGate>();
    Kvar().SetFault("GET", "/api/quantities", Fault::HeldBy(gate));
    OpenOverview(false);
    OpenForm();
    ClickButton(Texts::BackText);
    ASSERT_EQ(driver.VisiblePage(), overview);
    ClickButton(Texts::BackText);
    EXPECT_EQ(driver.VisiblePage(), menu) << "popped at once";
    EXPECT_TRUE(overview->IsLoading);
    gate->Release();
    // The load goes on and fills the popped page's lists.
    WaitUntilLoaded();
    EXPECT_EQ(QuantityLeads(), LoadedLeads);
    EXPECT_EQ(RequestLines(Kvar()), BothLists);
    EXPECT_EQ(driver.VisiblePage(), menu);
}

} // namespace
} // namespace ScreenTests
