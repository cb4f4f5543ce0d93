// The app in the phone window, off screen: the window shows what the app's pages hold, and a user's clicks
// and keys on the rendered widgets walk the app's navigation the way they do on a desktop.

#include "app/App.h"
#include "app/Texts.h"
#include "screens/HomePage.h"
#include "screens/LoginPage.h"
#include "screens/RootPage.h"

#include "platform/desktop/DesktopRun.h"
#include "platform/desktop/ImageFiles.h"
#include "platform/desktop/PhoneWindow.h"
#include "platform/desktop/ScreenWidget.h"
#include "platform/desktop/Widgets.h"

#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/TestDriver.h"
#include "platform/storage/StateDatabase.h"
#include "platform/storage/TemporaryDataDirectory.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace Platform::Desktop {
namespace {

using namespace Platform::Forms;

class AppWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        StartOffscreen();
        ImageFiles::AddFolder(FIELDAPP_RESOURCES_DIR);
    }

    void SetUp() override {
        app = std::make_shared<App>(&CreateRootPage);
        driver.Start(app);
        window = std::make_unique<PhoneWindow>(app, nullptr);
        window->show();
        Settle();
    }

    void TearDown() override {
        window.reset();
        app.reset();
        Storage::StateDatabase::CloseShared();
    }

    void Settle() {
        driver.RunUntilIdle();
        QCoreApplication::processEvents();
        window->Screen().Sync();
    }

    ScreenWidget& Screen() { return window->Screen(); }
    std::shared_ptr<NavigationPage> Navigation() { return std::dynamic_pointer_cast<NavigationPage>(app->MainPage()); }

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

    Storage::TemporaryDataDirectory dataDirectory;
    TestDriver driver;
    std::shared_ptr<App> app;
    std::unique_ptr<PhoneWindow> window;
};

TEST_F(AppWindowTest, TheHubsTileOpensTheLoginPageAndEscapeComesBack) {
    auto hub = std::dynamic_pointer_cast<HomePage>(Navigation()->CurrentPage());
    ASSERT_NE(hub, nullptr);
    const auto titles = driver.FindWhere([](const Element& element) {
        auto* label = dynamic_cast<const Label*>(&element);
        return label && label->Text() == Texts::HubTitle;
    });
    ASSERT_EQ(titles.size(), 1u);
    const auto title = std::static_pointer_cast<Label>(titles[0]);
    ASSERT_TRUE(Shown(*title));
    EXPECT_EQ(static_cast<TextWidget*>(Screen().WidgetFor(*title))->Text(), Texts::HubTitle);
    const auto tiles = driver.FindAll<Image>();
    ASSERT_EQ(tiles.size(), 2u);
    for (const auto& tile : tiles) {
        ASSERT_TRUE(Shown(*tile));
        // The tile's picture is drawn: its middle is not the page's colour.
        const auto image = Screen().Render();
        const auto frame = Screen().ModelScreen().FrameOf(*tile);
        const QColor page = ToQColor(hub->BackgroundColor());
        int differing = 0;
        for (int dx = -20; dx <= 20; dx += 5)
            differing += image.pixelColor(static_cast<int>(frame.X + frame.Width / 2) + dx,
                                          static_cast<int>(frame.Y + frame.Height / 2)) != page;
        EXPECT_GT(differing, 0) << "the tile's picture shows";
    }

    ClickOn(*tiles[0]);
    ASSERT_TRUE(driver.RunUntil([&] { return std::dynamic_pointer_cast<LoginPage>(driver.VisiblePage()) != nullptr; }));
    Settle();
    const auto login = driver.VisiblePage();
    EXPECT_TRUE(Shown(*login));
    EXPECT_FALSE(Shown(*tiles[0])) << "the hub is covered";

    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(driver.RunUntil([&] { return driver.VisiblePage() == hub; }));
    Settle();
    EXPECT_EQ(Screen().WidgetFor(*login), nullptr) << "the popped page's widgets are gone";
    EXPECT_TRUE(Shown(*tiles[0]));
    EXPECT_TRUE(Shown(*title));
}

} // namespace
} // namespace Platform::Desktop
