#pragma once

// The primary area's overview and request form, reached as a user reaches them: signed in through the hub,
// then the menu's overview button. The current culture is en-US unless a test changes it, and comes back after.

#include "tests/screens/ScreenTestSupport.h"

#include "screens/OverviewPage.h"
#include "screens/PrimaryMenuPage.h"
#include "screens/RequestFormPage.h"

#include "platform/core/Culture.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ScreenTests {

class PrimaryAreaTest : public ScreenTest {
protected:
    PrimaryAreaTest();
    ~PrimaryAreaTest() override;
    // Signed in, on the menu, with the sandbox's request log cleared.
    void SetUp() override;

    // The menu's overview button; when `waitForLoad`, runs until the overview's first load has ended.
    void OpenOverview(bool waitForLoad = true);
    // Runs until the overview's load (one started by an appearing still to come included) has ended and its
    // rows are shown.
    void WaitUntilLoaded();
    // The overview's new-request button; the form is then on top.
    void OpenForm();

    // The first label of each quantity row (the heading's first text, then the record numbers).
    std::vector<std::string> QuantityLeads() const;
    std::size_t PeriodRows() const;
    // The periods the sandbox lists now, asked off the UI thread.
    std::size_t ListedPeriods() const;

    std::shared_ptr<PrimaryMenuPage> menu;
    std::shared_ptr<OverviewPage> overview;
    std::shared_ptr<RequestFormPage> form;
    // Just before the overview button was clicked.
    std::chrono::steady_clock::time_point opened;

private:
    std::shared_ptr<const Platform::Culture> culture_;
};

} // namespace ScreenTests
