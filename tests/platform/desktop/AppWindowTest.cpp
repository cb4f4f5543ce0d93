// The app in the phone window, off screen, launched as on the device against the test's sandbox servers: the
// window shows what the app's pages hold, and a user's clicks and typing on the rendered widgets walk the app
// from the hub through the sign-in to the menu.

#include "app/Texts.h"
#include "screens/HomePage.h"
#include "screens/LoginPage.h"
#include "screens/PrimaryMenuPage.h"
#include "tests/screens/ScreenTestSupport.h"

#include "platform/desktop/DesktopRun.h"
#include "platform/desktop/Fonts.h"
#include "platform/desktop/ImageFiles.h"
#include "platform/desktop/PhoneWindow.h"
#include "platform/desktop/ScreenWidget.h"
#include "platform/desktop/Widgets.h"

#include "platform/forms/Button.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/Entry.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Layout.h"
#include "platform/forms/layout/VisualChildren.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace Platform::Desktop {
namespace {

using namespace Platform::Forms;

class AppWindowTest : public ScreenTests::ScreenTest {
protected:
    static void SetUpTestSuite() {
        // Before the launch, so that the app's pages are measured with the fonts the window paints with.
        StartOffscreen();
        ImageFiles::AddFolder(FIELDAPP_RESOURCES_DIR);
    }

    void SetUp() override {
        window = std::make_unique<PhoneWindow>(Application(), nullptr);
        window->show();
        Settle();
    }

    void TearDown() override { window.reset(); }

    void Settle() {
        driver.RunUntilIdle();
        QCoreApplication::processEvents();
        window->Screen().Sync();
    }

    // Runs the app and Qt until the condition holds, then brings the window up to date.
    bool Reaches(const std::function<bool()>& condition) {
        const bool reached = driver.RunUntil(
            [&] {
                QCoreApplication::processEvents();
                return condition();
            },
            Patience);
        Settle();
        return reached;
    }

    ScreenWidget& Screen() { return window->Screen(); }

    template <class T>
    T& WidgetOf(const VisualElement& element) {
        auto* widget = dynamic_cast<T*>(Screen().WidgetFor(element));
        if (!widget)
            throw std::logic_error("no widget of that kind for " + element.ToString());
        return *widget;
    }

    // Whether the element's widget is on the screen: it exists, shows, and lies within the screen.
    bool Shown(const VisualElement& element) {
        auto* widget = Screen().WidgetFor(element);
        return widget && widget->isVisibleTo(&Screen()) &&
               Screen().rect().intersects(QRect(widget->mapTo(&Screen(), QPoint(0, 0)), widget->size()));
    }

    // A left click where the user sees the element: on the innermost widget at the middle of its frame.
    void ClickOn(const VisualElement& element) {
        const auto frame = Screen().ModelScreen().FrameOf(element);
        const QPoint middle(static_cast<int>(frame.X + frame.Width / 2), static_cast<int>(frame.Y + frame.Height / 2));
        QWidget* target = Screen().childAt(middle);
        if (!target)
            target = &Screen();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&Screen(), middle));
    }

    // Every shown element of the visible page has its widget, showing, at the frame layout gave it; only a
    // layout or content view that draws nothing may go without, its children's widgets standing in for it.
    void EveryElementHasItsWidgetAtItsFrame() {
        Settle();
        auto page = driver.VisiblePage();
        SCOPED_TRACE(page->ToString());
        std::size_t checked = 0;
        std::function<void(const VisualElement&)> check = [&](const VisualElement& element) {
            if (!element.IsVisible())
                return;
            SCOPED_TRACE(element.ToString());
            auto* widget = Screen().WidgetFor(element);
            if (!widget && (dynamic_cast<const Layout*>(&element) || dynamic_cast<const ContentView*>(&element))) {
                const auto background = element.BackgroundColor();
                EXPECT_TRUE(background.IsDefault() || background.A() == 0) << "a container that draws has a widget";
                for (const auto& child : VisualChildren(element))
                    check(*child);
                return;
            }
            ASSERT_NE(widget, nullptr);
            EXPECT_TRUE(widget->isVisibleTo(&Screen()));
            const auto frame = Screen().ModelScreen().FrameOf(element);
            const QRect shown(widget->mapTo(&Screen(), QPoint(0, 0)), widget->size());
            EXPECT_NEAR(shown.x(), frame.X, 1);
            EXPECT_NEAR(shown.y(), frame.Y, 1);
            EXPECT_NEAR(shown.width(), frame.Width, 1);
            EXPECT_NEAR(shown.height(), frame.Height, 1);
            ++checked;
            for (const auto& child : VisualChildren(element))
                check(*child);
        };
        check(*page);
        EXPECT_GT(checked, 0u);
    }

    template <class T>
    std::shared_ptr<T> Shows(std::string_view text) {
        for (const auto& element : driver.FindAll<T>())
            if (element->Text() == text)
                return element;
        throw std::logic_error("the visible page has nothing that says '" + std::string(text) + "'");
    }

    std::unique_ptr<PhoneWindow> window;
};

TEST_F(AppWindowTest, SigningInThroughTheWindowReachesTheMenu) {
    // The hub: its title and both tiles, the tiles' pictures drawn.
    auto hub = std::dynamic_pointer_cast<HomePage>(driver.VisiblePage());
    ASSERT_NE(hub, nullptr);
    EveryElementHasItsWidgetAtItsFrame();
    auto title = Shows<Label>(Texts::HubTitle);
    ASSERT_TRUE(Shown(*title));
    EXPECT_EQ(WidgetOf<TextWidget>(*title).Text(), Texts::HubTitle);
    const auto tiles = driver.FindAll<Image>();
    ASSERT_EQ(tiles.size(), 2u);
    const auto drawn = Screen().Render();
    for (const auto& tile : tiles) {
        ASSERT_TRUE(Shown(*tile));
        const auto frame = Screen().ModelScreen().FrameOf(*tile);
        const QColor page = ToQColor(hub->BackgroundColor());
        int differing = 0;
        for (int dx = -20; dx <= 20; dx += 5)
            differing += drawn.pixelColor(static_cast<int>(frame.X + frame.Width / 2) + dx,
                                          static_cast<int>(frame.Y + frame.Height / 2)) != page;
        EXPECT_GT(differing, 0) << "the tile's picture shows";
    }

    // The first tile opens the login page, which covers the hub; the back key leaves it where it is.
    ClickOn(*tiles[0]);
    ASSERT_TRUE(Reaches([&] { return std::dynamic_pointer_cast<LoginPage>(driver.VisiblePage()) != nullptr; }));
    auto login = std::dynamic_pointer_cast<LoginPage>(driver.VisiblePage());
    EXPECT_TRUE(Shown(*login));
    EXPECT_FALSE(Shown(*tiles[0]));
    EveryElementHasItsWidgetAtItsFrame();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    Settle();
    EXPECT_EQ(driver.VisiblePage(), login) << "the login page ignores the back action";

    // Typed into the rendered entries, the password masked; then the rendered login button.
    auto& userName = WidgetOf<QLineEdit>(*login->UserNameEntry);
    auto& password = WidgetOf<QLineEdit>(*login->PasswordEntry);
    EXPECT_EQ(password.echoMode(), QLineEdit::Password);
    ClickOn(*login->UserNameEntry);
    QTest::keyClicks(&userName, ScreenTests::UserName);
    ClickOn(*login->PasswordEntry);
    QTest::keyClicks(&password, ScreenTests::Password);
    EXPECT_EQ(login->UserNameEntry->Text(), ScreenTests::UserName);
    EXPECT_EQ(login->PasswordEntry->Text(), ScreenTests::Password);
    auto logIn = Shows<Button>(Texts::LoginCaption);
    ASSERT_TRUE(Shown(*logIn));
    ClickOn(*logIn);

    // The sandbox accepts; the login page goes and the menu greets the user in the window.
    ASSERT_TRUE(Reaches([&] { return std::dynamic_pointer_cast<PrimaryMenuPage>(driver.VisiblePage()) != nullptr; }));
    EXPECT_EQ(Screen().WidgetFor(*login), nullptr) << "the login page's widgets are gone";
    auto takePhoto = Shows<Button>(Texts::TakePhotoButtonText);
    EXPECT_TRUE(Shown(*takePhoto));
    const auto greeting = std::string(Texts::GreetingPrefix) + ScreenTests::DisplayText;
    ASSERT_TRUE(Reaches([&] {
        for (const auto& label : driver.FindAll<Label>())
            if (label->Text() == greeting)
                return true;
        return false;
    }));
    auto shownGreeting = Shows<Label>(greeting);
    EXPECT_TRUE(Shown(*shownGreeting));
    EXPECT_EQ(WidgetOf<TextWidget>(*shownGreeting).Text(), QString::fromStdString(greeting));
    EveryElementHasItsWidgetAtItsFrame();
}

TEST_F(AppWindowTest, TheSecondaryAreasPagesRenderEveryElementAtItsFrame) {
    TapSecondaryTile();
    ASSERT_TRUE(Reaches([&] { return driver.VisiblePage() != Hub(); }));
    EveryElementHasItsWidgetAtItsFrame();
    auto login = driver.VisiblePage();
    TypeAndLogIn(ScreenTests::UserName, ScreenTests::Password);
    ASSERT_TRUE(Reaches([&] { return login->Parent() == nullptr; }));
    // Signed in to the secondary area, the hub goes on to its menu.
    ASSERT_TRUE(Reaches([&] { return driver.VisiblePage() != Hub(); }));
    EveryElementHasItsWidgetAtItsFrame();
}

} // namespace
} // namespace Platform::Desktop
