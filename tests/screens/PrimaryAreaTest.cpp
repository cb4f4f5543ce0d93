#include "tests/screens/PrimaryAreaTest.h"

#include "app/Texts.h"
#include "services/PeriodService.h"
#include "views/QuantityRowView.h"

#include "platform/forms/Button.h"
#include "platform/forms/Label.h"
#include "platform/tasks/Task.h"

namespace ScreenTests {

using namespace Platform::Forms;

PrimaryAreaTest::PrimaryAreaTest() : culture_(Platform::Culture::Current()) {
    Platform::Culture::SetCurrent(*Platform::Culture::FromName("en-US"));
}

PrimaryAreaTest::~PrimaryAreaTest() { Platform::Culture::SetCurrent(*culture_); }

void PrimaryAreaTest::SetUp() {
    SignInPrimary();
    driver.RunUntilIdle();
    menu = std::dynamic_pointer_cast<PrimaryMenuPage>(driver.VisiblePage());
    ASSERT_TRUE(menu) << "not on the menu after signing in";
    Kvar().ClearRequests();
}

void PrimaryAreaTest::OpenOverview(bool waitForLoad) {
    opened = std::chrono::steady_clock::now();
    ClickButton(Texts::OverviewButtonText);
    overview = std::dynamic_pointer_cast<OverviewPage>(driver.VisiblePage());
    ASSERT_TRUE(overview) << "the overview is pushed at once";
    if (waitForLoad)
        WaitUntilLoaded();
}

void PrimaryAreaTest::WaitUntilLoaded() {
    // An uncovered page hears of its appearing from a posted step.
    driver.RunUntilIdle();
    ASSERT_TRUE(driver.RunUntil([&] { return !overview->IsLoading; }, Patience));
    driver.RunUntilIdle();
}

void PrimaryAreaTest::OpenForm() {
    ClickButton(Texts::NewRequestText);
    form = std::dynamic_pointer_cast<RequestFormPage>(driver.VisiblePage());
    ASSERT_TRUE(form) << "the form is pushed at once";
}

std::vector<std::string> PrimaryAreaTest::QuantityLeads() const {
    std::vector<std::string> leads;
    for (const auto& child : overview->QuantityList->Children())
        leads.push_back(std::dynamic_pointer_cast<QuantityRowView>(child)->LeadLabel->Text());
    return leads;
}

std::size_t PrimaryAreaTest::PeriodRows() const { return overview->PeriodList->Children().Count(); }

std::size_t PrimaryAreaTest::ListedPeriods() const {
    const auto periods = Platform::Task<>::Run([] { return PeriodService::GetPeriodsAsync(); }).Result();
    return periods ? periods->size() : 0;
}

} // namespace ScreenTests
