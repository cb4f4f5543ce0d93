// The phone window on a real X display (CTest runs this under xvfb-run), driven by input events that xdotool
// sends through the X server: a missing platform plugin or library, or a fault between the window system and
// the renderer, fails here where the off-screen tests cannot see it.

#include "platform/desktop/Fonts.h"
#include "platform/desktop/PhoneWindow.h"
#include "platform/desktop/ScreenWidget.h"

#include "platform/forms/Application.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Button.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/Entry.h"
#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/TestDriver.h"
#include "platform/forms/layout/TextMeasurer.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace Platform::Desktop {
namespace {

using namespace Platform::Forms;

class FormPage : public ContentPage {
public:
    std::shared_ptr<Entry> Name = std::make_shared<Entry>();
    std::shared_ptr<Button> Send = std::make_shared<Button>();
    std::shared_ptr<BoxView> Tile = std::make_shared<BoxView>();
    std::vector<std::string> Events;

    FormPage() {
        Name->SetPlaceholder("Name");
        Send->SetText("Send");
        Send->Clicked.Subscribe([this](BindableObject&, const EventArgs&) {
            Events.push_back("clicked with '" + Name->Text() + "'");
        });
        Tile->SetColor(Color::Green());
        Tile->SetHeightRequest(80);
        auto tap = std::make_shared<TapGestureRecognizer>();
        tap->Tapped.Subscribe([this](BindableObject&, const TappedEventArgs&) { Events.push_back("tile tapped"); });
        Tile->GestureRecognizers().Add(tap);
        auto rows = std::make_shared<StackLayout>();
        rows->Children().Add(Name);
        rows->Children().Add(Send);
        rows->Children().Add(Tile);
        SetContent(rows);
        NavigationPage::SetHasNavigationBar(*this, false);
    }
};

// Qt on the display that xvfb-run gives, for the whole program.
QApplication& Qt() {
    static int argc = 1;
    static char name[] = "platform_desktop_window_tests";
    static char* argv[] = {name, nullptr};
    static auto* application = new QApplication(argc, argv);
    return *application;
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "run under xvfb-run (CTest does)";
        ASSERT_EQ(Qt().platformName(), "xcb");
        SetTextMeasurer(std::make_shared<QtTextMeasurer>());
        auto application = std::make_shared<Application>();
        application->SetMainPage(page);
        driver.Start(application);
        window = std::make_unique<PhoneWindow>(application, nullptr);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->Screen().Sync();
    }

    void TearDown() override {
        window.reset();
        SetTextMeasurer(nullptr);
    }

    // Moves the X pointer to the middle of the element's frame in the window and clicks there.
    void ClickOn(const VisualElement& element) {
        const auto frame = window->Screen().ModelScreen().FrameOf(element);
        const QPoint middle = window->Screen().mapTo(window.get(), QPoint(static_cast<int>(frame.X + frame.Width / 2),
                                                                          static_cast<int>(frame.Y + frame.Height / 2)));
        Xdotool({"mousemove", "--sync", "--window", QString::number(window->winId()), QString::number(middle.x()),
                 QString::number(middle.y()), "click", "1"});
    }

    static void Xdotool(const QStringList& arguments) {
        QProcess xdotool;
        xdotool.start("xdotool", arguments);
        ASSERT_TRUE(xdotool.waitForFinished(10000)) << "xdotool " << arguments.join(' ').toStdString();
        ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
    }

    // Runs Qt's loop until the X server's events have made the condition true.
    static bool Reaches(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10000); }

    TestDriver driver;
    std::shared_ptr<FormPage> page = std::make_shared<FormPage>();
    std::unique_ptr<PhoneWindow> window;
};

TEST_F(WindowTest, ClicksAndKeysFromTheWindowSystemDriveThePage) {
    EXPECT_EQ(window->size(), QSize(390, 844));

    ClickOn(*page->Name);
    ASSERT_TRUE(Reaches([&] { return page->Name->IsFocused(); })) << "a click focuses the entry";
    Xdotool({"type", "--delay", "20", "Ada"});
    ASSERT_TRUE(Reaches([&] { return page->Name->Text() == "Ada"; })) << "typed: '" << page->Name->Text() << "'";

    ClickOn(*page->Send);
    ASSERT_TRUE(Reaches([&] { return !page->Events.empty(); }));
    EXPECT_EQ(page->Events, std::vector<std::string>{"clicked with 'Ada'"});

    ClickOn(*page->Tile);
    ASSERT_TRUE(Reaches([&] { return page->Events.size() == 2; }));
    EXPECT_EQ(page->Events.back(), "tile tapped");
}

} // namespace
} // namespace Platform::Desktop
