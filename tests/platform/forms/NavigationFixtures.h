/*
 * Test pages and a small application for checks on page events. Each page appends its name and the
 * event to a log held through a shared_ptr, so the entries of several pages form one ordered
 * sequence that a test can compare as a whole.
 */
#pragma once

#include "platform/forms/Application.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/NavigationPage.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Forms::Testing {

// A page that writes its appearing, disappearing and back-button calls into a shared log.
class RecordingPage : public ContentPage {
public:
    RecordingPage(std::string name, std::shared_ptr<std::vector<std::string>> log, bool consumesBack = false)
        : name_(std::move(name)), log_(std::move(log)), consumesBack_(consumesBack) {}

protected:
    void OnAppearing() override { log_->push_back(name_ + " appearing"); }
    void OnDisappearing() override { log_->push_back(name_ + " disappearing"); }
    // The call is logged whatever the answer; when consumesBack_ is false the base class decides
    // the result.
    bool OnBackButtonPressed() override {
        log_->push_back(name_ + " back");
        return consumesBack_ || ContentPage::OnBackButtonPressed();
    }

private:
    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
    bool consumesBack_;
};

class TestApplication : public Application {
public:
    explicit TestApplication(std::shared_ptr<Page> mainPage) { SetMainPage(std::move(mainPage)); }
};

} // namespace Platform::Forms::Testing
