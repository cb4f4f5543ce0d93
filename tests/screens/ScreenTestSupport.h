#pragma once

// What the screen tests share: the app launched as on the device, through its application delegate (its
// registrations, the state database of a fresh data directory, the home hub), on a test driver, against this
// test process's sandbox servers; and the steps a user takes on the way to a screen.

#include "app/App.h"
#include "app/ImageScaler.h"
#include "sandbox/HttpServer.h"

#include "platform/forms/Button.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/PropertiesStore.h"
#include "platform/forms/TestDriver.h"
#include "platform/media/ScriptedImageSource.h"
#include "platform/storage/TemporaryDataDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::iOS {
class UIApplication;
}

namespace ScreenTests {

// The sandbox's user: every sign-in of the tests uses it.
extern const char* const UserName;
extern const char* const Password;
extern const char* const DisplayText;

// A file's bytes.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
// A photo as the camera stores it: 1280 x 960 pixels held turned, recorded as such in its EXIF data.
std::vector<std::uint8_t> TurnedPhoto();

// A scaler that fails, as one does on a photo it cannot read.
class FailingScaler final : public IImageScaler {
public:
    ImageScaleResult ScaleAndRotate(const std::string&) override { throw std::runtime_error("cannot scale"); }
};

// What an expected information alert must show; a field left unset is not checked.
struct ExpectedAlert {
    std::shared_ptr<Platform::Forms::Page> Page{};
    std::optional<std::string> Title{};
    std::optional<std::string> Message{};
    std::optional<std::string> Button{};
};

// A properties store whose saves wait until the test lets them through, or drops them as a process killed
// before the write would. Saves run on a worker, so holding one holds nothing else.
class HeldPropertiesStore final : public Platform::Forms::IPropertiesStore {
public:
    explicit HeldPropertiesStore(std::shared_ptr<Platform::Forms::IPropertiesStore> inner) : inner_(std::move(inner)) {}
    Platform::Forms::PropertyMap Load() override { return inner_->Load(); }
    void Save(const Platform::Forms::PropertyMap& properties) override;

    std::size_t SavesWaiting() const;
    // Every waiting and later save goes through.
    void Release();
    // Every waiting and later save is lost, as when the process is killed.
    void Drop();

private:
    std::shared_ptr<Platform::Forms::IPropertiesStore> inner_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t waiting_ = 0;
    std::uint64_t round_ = 0; // a release or a drop ends the round of the saves that wait
    bool released_ = false;
    bool dead_ = false;
};

// The request line ("GET /api/ping") of every request the server recorded since the test began.
std::vector<std::string> RequestLines(const Sandbox::HttpServer& server);

class ScreenTest : public testing::Test {
private:
    // First in, last out: the launch keeps its state here.
    Platform::Storage::TemporaryDataDirectory dataDirectory_;

protected:
    ScreenTest();
    ~ScreenTest() override;

public:

    Sandbox::HttpServer& Kvar();
    Sandbox::HttpServer& Cargomind();
    // Where the KVAR sandbox keeps the uploads it accepted, one folder each, oldest first.
    std::vector<std::filesystem::path> KvarUploads() const;

    std::shared_ptr<App> Application() const;
    std::shared_ptr<Platform::Forms::NavigationPage> Navigation() const;
    std::shared_ptr<Platform::Forms::Page> Hub() const;
    std::size_t StackDepth() const { return Navigation()->StackDepth(); }

    // A tap on the hub's tile for the primary (first) or the secondary (second) area.
    void TapPrimaryTile();
    void TapSecondaryTile();

    // The one button of that text on the visible page; throws when there is none, fails the test when there are
    // several.
    std::shared_ptr<Platform::Forms::Button> ButtonWithText(std::string_view text) const;
    void ClickButton(std::string_view text) { driver.Click(*ButtonWithText(text)); }

    // Types into the visible login page's entries and taps its login button.
    void TypeAndLogIn(const std::string& userName, const std::string& password);
    // From the hub: the tile, the sandbox user's name and password, the login; runs until the login page has
    // gone. Nothing is checked on the way.
    void SignInPrimary();
    void SignInSecondary();

    // How long a flow may take before a test gives up on it: photos are developed, scaled and encoded on the
    // way, which takes seconds in the sanitizer builds.
    static constexpr std::chrono::seconds Patience{60};

    // Runs the UI loop until a dialog is on screen; false when none came.
    bool DialogArrives();
    // Runs the UI loop until `count` requests have reached the gate that holds their answers; false when they
    // did not come.
    bool RunUntilHeld(const Sandbox::AnswerGate& gate, std::size_t count = 1);

    // Runs until a dialog is on screen, expects it to be an information alert as described, closes it, runs the
    // UI loop until idle and gives the alert back (an empty one when none came).
    Platform::Forms::ShownDialog ExpectAlert(const ExpectedAlert& expected = {});
    // From now on the app's property saves wait for the test (until the test ends, which lets them through).
    std::shared_ptr<HeldPropertiesStore> HoldPropertySaves();
    // The app ends and starts again on the same data directory, as after the process was killed: what was not
    // written is gone.
    void Relaunch();

    // The persistent state as a new launch would find it.
    Platform::Forms::PropertyMap SavedProperties() const;
    std::optional<std::string> StoredMarker() const;
    // The application's property dictionary as it is now.
    Platform::Forms::PropertyMap CurrentProperties() const;

    // The device's camera, answered by the test.
    std::shared_ptr<Platform::Media::ScriptedImageSource> camera = std::make_shared<Platform::Media::ScriptedImageSource>();
    Platform::Forms::TestDriver driver;

private:
    void Launch();
    void ShutDown();

    std::shared_ptr<Platform::iOS::UIApplication> uiApplication_;
    std::shared_ptr<HeldPropertiesStore> heldStore_;
    std::size_t kvarUploadsBefore_ = 0;
};

} // namespace ScreenTests
