#include "app/App.h"
#include "app/AppDelegate.h"
#include "screens/HomePage.h"
#include "screens/RootPage.h"
#include "app/ImageScaler.h"
#include "app/OrientationService.h"
#include "app/Texts.h"
#include "tests/app/AppTestSupport.h"

#include "platform/core/Log.h"
#include "platform/forms/DependencyService.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/TestDriver.h"
#include "platform/ios/UIApplication.h"
#include "platform/ios/UIWindow.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/media/MediaPicker.h"
#include "platform/scanner/LandscapeScannerPage.h"
#include "platform/storage/StateDatabase.h"
#include "platform/storage/TemporaryDataDirectory.h"
#include "services/HttpClientProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

using namespace Platform::Forms;
using Platform::iOS::UIApplication;
using Platform::iOS::UIInterfaceOrientation;
using Platform::iOS::UIInterfaceOrientationMask;

namespace AppTests {
// Type names that hold the landscape word in other letter cases.
class PageWithLANDSCAPEInItsName : public ContentPage {};
class CodeLookupStandInPage : public ContentPage {};
} // namespace AppTests

namespace {

using AppTests::CodeLookupStandInPage;
using AppTests::LandscapeScannerStandInPage;
using AppTests::PageWithLANDSCAPEInItsName;

constexpr auto Portrait = UIInterfaceOrientationMask::Portrait;
constexpr auto Landscape = UIInterfaceOrientationMask::Landscape;

class AppDelegateTest : public testing::Test {
protected:
    void SetUp() override {
        AppDelegate::SetRootPageFactory(&CreateRootPage);
        previousSink_ = Platform::Log::SetSink([this](std::string_view line) { log_.emplace_back(line); });
        AppDelegate::SetComponentInitialisation([this] {
            initialisedBeforeApp_ = Application::Current() == nullptr;
            frameworkReadyFirst_ = TypeRegistry::Instance().Find("Label") != nullptr;
        });
        AppDelegate::Register();
        application_ = UIApplication::Launch({"fieldapp"}, std::nullopt, AppDelegate::ClassName);
        delegate_ = std::dynamic_pointer_cast<AppDelegate>(application_->Delegate());
        driver_.Start(delegate_->Application());
    }
    void TearDown() override {
        AppDelegate::SetComponentInitialisation(nullptr);
        AppDelegate::SetRootPageFactory(nullptr);
        application_->Terminate();
        EXPECT_TRUE(AppTests::StorageFolderAppears());
        Application::SetPropertiesStore(nullptr);
        Platform::Storage::StateDatabase::CloseShared();
        Platform::Log::SetSink(previousSink_);
    }

    UIInterfaceOrientationMask Mask() { return delegate_->GetSupportedInterfaceOrientations(*application_, nullptr); }
    std::shared_ptr<Page> Hub() { return Navigation()->RootPage(); }
    std::shared_ptr<NavigationPage> Navigation() {
        return std::dynamic_pointer_cast<NavigationPage>(delegate_->Application()->MainPage());
    }
    void PushModal(std::shared_ptr<Page> page) {
        (void)Hub()->Navigation().PushModalAsync(std::move(page));
        driver_.RunUntilIdle();
    }
    void PopModal() {
        (void)Hub()->Navigation().PopModalAsync();
        driver_.RunUntilIdle();
    }
    void Push(std::shared_ptr<Page> page) {
        (void)Hub()->Navigation().PushAsync(std::move(page));
        driver_.RunUntilIdle();
    }

    Platform::Storage::TemporaryDataDirectory dataDirectory_;
    TestDriver driver_;
    std::shared_ptr<UIApplication> application_;
    std::shared_ptr<AppDelegate> delegate_;
    std::vector<std::string> log_;
    Platform::Log::Sink previousSink_;
    bool initialisedBeforeApp_ = false;
    bool frameworkReadyFirst_ = false;
};

TEST_F(AppDelegateTest, LaunchRegistersTheServicesAndShowsTheHub) {
    EXPECT_TRUE(DependencyService::Get<IImageScaler>());
    EXPECT_TRUE(DependencyService::Get<IOrientationService>());
    EXPECT_TRUE(DependencyService::Get<HttpClientProvider>());
    auto picker = DependencyService::Get<Platform::Media::IMediaPicker>();
    EXPECT_TRUE(picker);
    EXPECT_EQ(DependencyService::Get<Platform::Media::IMediaPicker>(), picker); // the global instance

    ASSERT_TRUE(delegate_->Application());
    EXPECT_EQ(delegate_->LoadedApplication(), delegate_->Application());
    EXPECT_EQ(Application::Current(), delegate_->Application().get());
    ASSERT_TRUE(delegate_->Window());
    EXPECT_TRUE(delegate_->Window()->IsVisible());
    EXPECT_EQ(Navigation()->StackDepth(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<HomePage>(Hub()));
    EXPECT_TRUE(Hub()->HasAppeared());
    EXPECT_EQ(Mask(), Portrait);

    // The components' initialisation ran after the framework's and before the application object existed.
    EXPECT_TRUE(initialisedBeforeApp_);
    EXPECT_TRUE(frameworkReadyFirst_);
}

TEST(AppDelegateLaunchTest, LaunchWithoutARootPageFactoryIsAClearError) {
    Platform::Storage::TemporaryDataDirectory dataDirectory;
    AppDelegate::SetRootPageFactory(nullptr);
    AppDelegate::Register();
    try {
        (void)UIApplication::Launch({"fieldapp"}, std::nullopt, AppDelegate::ClassName);
        ADD_FAILURE() << "the launch went on without a root page";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("root page factory"), std::string::npos) << error.what();
    }
    EXPECT_EQ(UIApplication::SharedApplication(), nullptr);
    Platform::Storage::StateDatabase::CloseShared();
}

TEST_F(AppDelegateTest, PortraitBeforeTheApplicationObjectExists) {
    AppDelegate fresh;
    EXPECT_EQ(fresh.GetSupportedInterfaceOrientations(*application_, nullptr), Portrait);
    EXPECT_FALSE(fresh.Application());
}

TEST_F(AppDelegateTest, LandscapeOnlyWhileTheScannerPageIsTheTopModalPage) {
    PushModal(std::make_shared<CodeLookupStandInPage>());
    EXPECT_EQ(Mask(), Portrait);

    auto scanner = std::make_shared<LandscapeScannerStandInPage>();
    PushModal(scanner);
    EXPECT_EQ(AppDelegate::GetVisiblePage(Navigation()), scanner);
    EXPECT_EQ(static_cast<int>(Mask()), 24);
    // The interface follows as soon as the stacks change.
    EXPECT_EQ(application_->InterfaceOrientation(), UIInterfaceOrientation::LandscapeLeft);
    // Each landscape answer writes the page's type name to the log.
    ASSERT_FALSE(log_.empty());
    for (const auto& line : log_)
        EXPECT_EQ(line, "AppTests::LandscapeScannerStandInPage");

    PopModal();
    EXPECT_EQ(static_cast<int>(Mask()), 2);
    EXPECT_EQ(application_->InterfaceOrientation(), UIInterfaceOrientation::Portrait);
}

TEST_F(AppDelegateTest, AModalPageWinsOverTheNavigationStack) {
    auto landscapeOnStack = std::make_shared<LandscapeScannerStandInPage>();
    Push(landscapeOnStack);
    EXPECT_EQ(AppDelegate::GetVisiblePage(Navigation()), landscapeOnStack);
    EXPECT_EQ(Mask(), Landscape);

    auto modal = std::make_shared<CodeLookupStandInPage>();
    PushModal(modal);
    EXPECT_EQ(AppDelegate::GetVisiblePage(Navigation()), modal);
    EXPECT_EQ(Mask(), Portrait);
}

TEST_F(AppDelegateTest, TheWordTestIgnoresLetterCase) {
    PushModal(std::make_shared<PageWithLANDSCAPEInItsName>());
    EXPECT_EQ(Mask(), Landscape);
}

TEST(LandscapePageWordTest, OnlyTheScannerPageHoldsTheWord) {
    auto holds = [](const std::type_info& type) {
        auto name = TypeName(type);
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return name.find(Texts::LandscapePageWord) != std::string::npos;
    };
    EXPECT_TRUE(holds(typeid(Platform::Scanner::LandscapeScannerPage)));
    EXPECT_FALSE(holds(typeid(HomePage)));
    EXPECT_FALSE(holds(typeid(NavigationPage)));
}

TEST_F(AppDelegateTest, APageOutsideAnyStackIsItsOwnVisiblePage) {
    auto alone = std::make_shared<CodeLookupStandInPage>();
    EXPECT_EQ(AppDelegate::GetVisiblePage(alone), alone);
    EXPECT_EQ(AppDelegate::GetVisiblePage(Hub()), Hub());
    EXPECT_EQ(AppDelegate::GetVisiblePage(nullptr), nullptr);
}

} // namespace
