#include "tests/screens/ScreenTestSupport.h"

#include "app/AppDelegate.h"
#include "app/Texts.h"
#include "screens/RootPage.h"
#include "tests/sandbox/SandboxFixture.h"
#include "tests/services/ServicesTestSupport.h"
#include "views/ViewTypes.h"

#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Entry.h"
#include "platform/forms/Image.h"
#include "platform/http/Transfers.h"
#include "platform/ios/UIApplication.h"
#include "platform/media/Camera.h"
#include "platform/media/SamplePhotoSource.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/StateDatabase.h"
#include "platform/storage/StorageFolder.h"
#include "platform/tasks/Workers.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ScreenTests {
namespace {

// A page's reload may still be running on a worker when its test has ended; the workers stop before the test
// program's statics go, which that reload may still use.
class StopWorkersAtTheEnd : public ::testing::Environment {
public:
    void TearDown() override { Platform::StopWorkers(); }
};

[[maybe_unused]] const auto* const stopWorkersAtTheEnd =
    ::testing::AddGlobalTestEnvironment(new StopWorkersAtTheEnd);

} // namespace

using namespace Platform::Forms;

const char* const UserName = SandboxTest::UserName;
const char* const Password = SandboxTest::Password;
const char* const DisplayText = SandboxTest::DisplayText;

namespace {

std::vector<std::filesystem::path> UploadFolders(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> folders;
    if (!std::filesystem::is_directory(root))
        return folders;
    for (const auto& entry : std::filesystem::directory_iterator(root))
        if (entry.is_directory())
            folders.push_back(entry.path());
    std::ranges::sort(folders);
    return folders;
}

std::filesystem::path KvarUploadRoot() { return ServicesTest::TestSandboxUploadFolder() / "kvar"; }

} // namespace

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> TurnedPhoto() {
    return ReadBytes(Platform::Media::SamplePhotoSource::DefaultFolder() / "parcel-2-right.jpg");
}

std::vector<std::string> RequestLines(const Sandbox::HttpServer& server) {
    std::vector<std::string> lines;
    for (const auto& request : server.Requests())
        lines.push_back(request.Method + " " + std::string(request.Path()));
    return lines;
}

ScreenTest::ScreenTest() {
    auto& sandbox = ServicesTest::TestSandbox();
    for (auto* server : {&sandbox.Kvar(), &sandbox.Cargomind()}) {
        server->ClearRequests();
        server->ClearFaults();
    }
    kvarUploadsBefore_ = UploadFolders(KvarUploadRoot()).size();
    Platform::Media::Camera::SetSource(camera);
    Launch();
}

void ScreenTest::Launch() {
    AppDelegate::SetRootPageFactory(&CreateRootPage);
    AppDelegate::SetComponentInitialisation(&RegisterViewTypes);
    AppDelegate::Register();
    uiApplication_ = Platform::iOS::UIApplication::Launch({"fieldapp"}, std::nullopt, AppDelegate::ClassName);
    auto delegate = std::dynamic_pointer_cast<AppDelegate>(uiApplication_->Delegate());
    driver.Start(delegate->Application());
}

ScreenTest::~ScreenTest() {
    if (heldStore_)
        heldStore_->Release();
    ShutDown();
    Platform::Media::Camera::SetSource(nullptr);
    Platform::Media::Camera::SetSetup({});
}

void ScreenTest::Relaunch() {
    ShutDown();
    heldStore_.reset();
    Launch();
}

std::shared_ptr<HeldPropertiesStore> ScreenTest::HoldPropertySaves() {
    heldStore_ = std::make_shared<HeldPropertiesStore>(Application::PropertiesStore());
    Application::SetPropertiesStore(heldStore_);
    return heldStore_;
}

void HeldPropertiesStore::Save(const PropertyMap& properties) {
    std::unique_lock lock(mutex_);
    if (dead_)
        return;
    if (!released_) {
        const auto round = round_;
        ++waiting_;
        changed_.wait(lock, [&] { return round_ != round; });
        --waiting_;
        if (dead_)
            return;
    }
    lock.unlock();
    inner_->Save(properties);
}

std::size_t HeldPropertiesStore::SavesWaiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

void HeldPropertiesStore::Release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        ++round_;
    }
    changed_.notify_all();
}

void HeldPropertiesStore::Drop() {
    {
        std::lock_guard lock(mutex_);
        dead_ = true;
        ++round_;
    }
    changed_.notify_all();
}

void ScreenTest::ShutDown() {
    // Every launch starts creating the storage folder, and nobody waits for it; it must be there before the
    // data directory goes.
    const auto folder = std::filesystem::path(Platform::Storage::FileSystem::Current().LocalStorage()->Path()) /
                        Texts::StorageFolderName;
    EXPECT_TRUE(driver.RunUntil([&] { return std::filesystem::is_directory(folder); }));
    driver.Dialogs().CancelAll();
    driver.RunUntilIdle();
    // Work ending on a worker or on the transfer thread (the last steps of an upload, a reload, an answer on its
    // way) may hold the last reference to a page: it finishes before the app goes, or the page would be torn
    // down on that thread while its parent is torn down here. Transfers, workers and the UI thread may hand work
    // to each other, so all run until none has any.
    for (int round = 0; round < 100; ++round) {
        const bool transfersIdle = Platform::Http::WaitForTransfersIdle(std::chrono::milliseconds(50));
        const bool workersIdle = Platform::WaitForWorkersIdle(std::chrono::milliseconds(50));
        if (driver.RunUntilIdle() == 0 && transfersIdle && workersIdle)
            break;
    }
    uiApplication_->Terminate();
    AppDelegate::SetComponentInitialisation(nullptr);
    AppDelegate::SetRootPageFactory(nullptr);
    Application::SetPropertiesStore(nullptr);
    Platform::Storage::StateDatabase::CloseShared();
}

Sandbox::HttpServer& ScreenTest::Kvar() { return ServicesTest::TestSandbox().Kvar(); }
Sandbox::HttpServer& ScreenTest::Cargomind() { return ServicesTest::TestSandbox().Cargomind(); }

std::vector<std::filesystem::path> ScreenTest::KvarUploads() const {
    auto folders = UploadFolders(KvarUploadRoot());
    folders.erase(folders.begin(), folders.begin() + static_cast<std::ptrdiff_t>(kvarUploadsBefore_));
    return folders;
}

std::shared_ptr<App> ScreenTest::Application() const { return std::static_pointer_cast<App>(driver.App()); }

std::shared_ptr<NavigationPage> ScreenTest::Navigation() const {
    return std::dynamic_pointer_cast<NavigationPage>(driver.App()->MainPage());
}

std::shared_ptr<Page> ScreenTest::Hub() const { return Navigation()->RootPage(); }

void ScreenTest::TapPrimaryTile() { driver.Tap(*driver.FindAll<Image>().at(0)); }
void ScreenTest::TapSecondaryTile() { driver.Tap(*driver.FindAll<Image>().at(1)); }

std::shared_ptr<Button> ScreenTest::ButtonWithText(std::string_view text) const {
    std::vector<std::shared_ptr<Button>> found;
    for (auto& button : driver.FindAll<Button>())
        if (button->Text() == text)
            found.push_back(button);
    if (found.empty())
        throw std::logic_error("no button '" + std::string(text) + "' on the visible page");
    EXPECT_EQ(found.size(), 1u) << "buttons showing '" << text << "' on the visible page";
    return found.front();
}

void ScreenTest::TypeAndLogIn(const std::string& userName, const std::string& password) {
    driver.Type(Texts::UserNameEntryName, userName);
    driver.Type(Texts::PasswordEntryName, password);
    for (auto& button : driver.FindAll<Button>())
        if (button->Text() == Texts::LoginCaption) {
            driver.Click(*button);
            return;
        }
    throw std::logic_error("no login button on the visible page");
}

void ScreenTest::SignInPrimary() {
    TapPrimaryTile();
    auto login = driver.VisiblePage();
    TypeAndLogIn(UserName, Password);
    ASSERT_TRUE(driver.RunUntil([&] { return login->Parent() == nullptr; })) << "the login page did not go";
}

void ScreenTest::SignInSecondary() {
    TapSecondaryTile();
    auto login = driver.VisiblePage();
    TypeAndLogIn(UserName, Password);
    ASSERT_TRUE(driver.RunUntil([&] { return login->Parent() == nullptr; })) << "the login page did not go";
}

bool ScreenTest::DialogArrives() {
    return driver.RunUntil([&] { return driver.Dialogs().Pending().has_value(); }, Patience);
}

bool ScreenTest::RunUntilHeld(const Sandbox::AnswerGate& gate, std::size_t count) {
    return driver.RunUntil([&] { return gate.Arrivals() >= count; }, Patience);
}

ShownDialog ScreenTest::ExpectAlert(const ExpectedAlert& expected) {
    if (!DialogArrives()) {
        ADD_FAILURE() << "no alert came" << (expected.Title ? ": expected '" + *expected.Title + "'" : std::string());
        return {};
    }
    auto alert = *driver.Dialogs().Pending();
    if (alert.Kind != DialogKind::Alert) {
        ADD_FAILURE() << "a dialog that is no information alert came: '" << alert.Title << "'";
        return alert;
    }
    if (expected.Page) {
        EXPECT_EQ(alert.Page, expected.Page) << alert.Title;
    }
    if (expected.Title) {
        EXPECT_EQ(alert.Title, *expected.Title);
    }
    if (expected.Message) {
        EXPECT_EQ(alert.Message, expected.Message) << alert.Title;
    }
    if (expected.Button) {
        EXPECT_EQ(alert.Cancel, expected.Button) << alert.Title;
    }
    driver.Dialogs().Dismiss();
    driver.RunUntilIdle();
    return alert;
}

namespace {

template <class Dictionary>
PropertyMap CopyOf(const Dictionary& dictionary) {
    if constexpr (requires { dictionary.Snapshot(); })
        return dictionary.Snapshot();
    else
        return dictionary;
}

} // namespace

PropertyMap ScreenTest::CurrentProperties() const { return CopyOf(Application()->Properties()); }

PropertyMap ScreenTest::SavedProperties() const { return Application::PropertiesStore()->Load(); }

std::optional<std::string> ScreenTest::StoredMarker() const {
    constexpr const char* none = "\x01none";
    auto marker = Platform::Storage::Preferences::Get(Texts::ActiveAreaKey, none);
    if (marker == none)
        return std::nullopt;
    return marker;
}

} // namespace ScreenTests
