/*
 * Runs LandscapeScannerPage against recorded bitmaps instead of a real camera. The fixture starts
 * an application on a plain menu page, and Open pushes a scanner page modally over it, fed by a
 * frame source that repeats its bitmaps without end. Results reach a subscribed handler off the UI
 * thread, so the handler and the test share the texts under a mutex and the count through an
 * atomic. Tests let the driver run until a condition holds or it is idle, then check page,
 * overlay, camera and torch state.
 */
#include "platform/scanner/LandscapeScannerPage.h"

#include "platform/forms/Application.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/TestDriver.h"
#include "platform/tasks/Task.h"
#include "tests/platform/scanner/FrameFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <thread>

using namespace Platform::Scanner;
using namespace Platform::Forms;
using Platform::Media::Bitmap;

namespace {

class TestApplication : public Application {
public:
    explicit TestApplication(std::shared_ptr<Page> mainPage) { SetMainPage(std::move(mainPage)); }
};

// Counts the frames the camera asks for, so a test can see when the camera runs.
class CountingFrames final : public FrameSource {
public:
    explicit CountingFrames(std::vector<Bitmap> frames) : frames_(std::move(frames)) {}
    std::optional<Bitmap> NextFrame() override
    {
        // The index is the count before this call, so three frames are served as 0, 1, 2, 0 and so
        // on. The list needs at least one frame, because the index is taken modulo its size.
        const int index = asked_++;
        return frames_[static_cast<std::size_t>(index) % frames_.size()];
    }
    int Asked() const { return asked_.load(); }

private:
    std::vector<Bitmap> frames_;
    // Atomic because a test polls Asked() while the camera may be fetching the next frame on
    // another thread.
    std::atomic<int> asked_{0};
};

ScanningOptions Code128Options()
{
    ScanningOptions options;
    options.PossibleFormats = {BarcodeFormat::Code128};
    options.TryHarder = true;
    options.InitialDelayBeforeAnalyzingFrames = 0;
    options.DelayBetweenAnalyzingFrames = 1;
    options.DelayBetweenContinuousScans = 1;
    return options;
}

class ScannerPageTest : public testing::Test {
protected:
    // The menu page is already built by its member initializer, so it can serve as the root page
    // that Open pushes onto.
    void SetUp() override { driver.Start<TestApplication>(menu); }

    // Shown as the callers show it: switched on after construction, pushed modally, results collected.
    std::shared_ptr<LandscapeScannerPage> Open(std::vector<Bitmap> frames, std::shared_ptr<View> overlay = nullptr)
    {
        // Kept in the fixture as well as handed to the page, so a test can go on reading Asked().
        frames_ = std::make_shared<CountingFrames>(std::move(frames));
        auto page = std::make_shared<LandscapeScannerPage>(Code128Options(), std::move(overlay), frames_);
        page->SetIsScanning(true);
        // Subscribed before the page is pushed, so that results found once it is on screen are
        // counted from the first one.
        results_ = page->ScanResultReceived.Subscribe([this](BindableObject& sender, const ScanResult& result) {
            std::lock_guard lock(mutex_);
            texts_.push_back(result.Text);
            // Starts true and is only ever and-ed, so a single delivery on the UI thread leaves it
            // false for the rest of the test.
            offUiThread_ = offUiThread_ && std::this_thread::get_id() != uiThread_;
            // Raised after the text is stored, so whoever sees a count of 3 finds at least three
            // entries in texts_.
            ++count_;
            if (takeFirstOnly_)
                static_cast<LandscapeScannerPage&>(sender).SetIsAnalyzing(false);
        });
        (void)menu->Navigation().PushModalAsync(page);
        driver.RunUntilIdle();
        return page;
    }
    bool RunUntilResults(int count)
    {
        // The count may already be past the wanted number when this returns, since the camera
        // keeps running while the driver waits.
        return driver.RunUntil([&] { return count_.load() >= count; }, std::chrono::seconds(20));
    }
    std::vector<std::string> Texts()
    {
        // Returns a copy made under the lock, so the caller can loop over it while further results
        // arrive.
        std::lock_guard lock(mutex_);
        return texts_;
    }

    TestDriver driver;
    std::shared_ptr<ContentPage> menu = std::make_shared<ContentPage>();
    std::shared_ptr<CountingFrames> frames_;
    ScopedSubscription results_;
    // The fixture is constructed on the thread that runs the test body, which is also the one
    // driving the UI.
    std::thread::id uiThread_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::vector<std::string> texts_;
    bool offUiThread_ = true;
    std::atomic<int> count_{0};
    bool takeFirstOnly_ = false;
};

TEST_F(ScannerPageTest, ReportsCode128OffTheUiThreadAndIgnoresOtherSymbologies)
{
    // Only the frame at index 1 of the three matches the one allowed format. If each match is
    // reported once, three results take at least eight frames, with hits at indexes 1, 4 and 7, so
    // the other two codes have been offered several times.
    auto page = Open({Frames::PlainCode(ZXing::BarcodeFormat::QRCode, "QR-1"), Frames::PlainCode128("PKG-4711"),
                      Frames::PlainCode(ZXing::BarcodeFormat::EAN13, "4006381333931")});
    ASSERT_TRUE(RunUntilResults(3));
    for (const std::string& text : Texts())
        EXPECT_EQ(text, "PKG-4711");
    // The page is still scanning here, so the handler may be writing the flag at this moment.
    std::lock_guard lock(mutex_);
    EXPECT_TRUE(offUiThread_);
}

// Both callers accept the first result and switch analysis off on the delivering thread.
TEST_F(ScannerPageTest, AnalysisSwitchedOffEndsTheResults)
{
    // Must be set before Open, because the handler reads it from the delivering thread as soon as
    // the first result comes in.
    takeFirstOnly_ = true;
    auto page = Open({Frames::PlainCode128("PKG-1")});
    ASSERT_TRUE(RunUntilResults(1));
    (void)menu->Navigation().PopModalAsync();
    driver.RunUntilIdle(); // the page disappears and its camera stops
    // Read only after the page is gone, so a second result slipping through after the switch-off
    // would show up as 2.
    EXPECT_EQ(count_.load(), 1);
    EXPECT_FALSE(page->IsAnalyzing());
}

TEST_F(ScannerPageTest, DisappearingFiresOnTheModalPopAndTheCameraStops)
{
    auto page = Open({Frames::White(64, 48)});
    // Waits for a frame to be fetched first; otherwise the check for a stopped camera could pass
    // without it ever having run.
    ASSERT_TRUE(driver.RunUntil([&] { return frames_->Asked() > 0; }, std::chrono::seconds(20)));
    bool disappeared = false;
    auto subscription = page->Disappearing.Subscribe([&](BindableObject&, const EventArgs&) { disappeared = true; });

    (void)page->Navigation().PopModalAsync(false);
    driver.RunUntilIdle();

    EXPECT_TRUE(disappeared);
    EXPECT_TRUE(driver.App()->ModalStack().empty());
    EXPECT_FALSE(page->IsCameraRunning());
}

TEST_F(ScannerPageTest, TheCameraRunsOnlyWhenSwitchedOn)
{
    // Built by hand because Open switches scanning on before the push, and this test needs a
    // visible page with scanning still off.
    auto frames = std::make_shared<CountingFrames>(std::vector<Bitmap>{Frames::White(64, 48)});
    auto page = std::make_shared<LandscapeScannerPage>(Code128Options(), nullptr, frames);
    (void)menu->Navigation().PushModalAsync(page);
    driver.RunUntilIdle();
    EXPECT_FALSE(page->IsScanning());
    EXPECT_FALSE(page->IsCameraRunning());

    page->SetIsScanning(true);
    // No driver run lies between the switch and this check: on a visible page the camera counts as
    // running at once, while its first frame may come later.
    EXPECT_TRUE(page->IsCameraRunning());
    EXPECT_TRUE(driver.RunUntil([&] { return frames->Asked() > 0; }, std::chrono::seconds(20)));
}

TEST_F(ScannerPageTest, DefaultOverlayTextsAndFlashButton)
{
    auto page = Open({Frames::White(64, 48)});
    auto overlay = page->DefaultOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(page->Overlay(), overlay);
    EXPECT_FALSE(overlay->FlashButton()->IsVisible());

    overlay->SetTopText("Hold the code in the frame");
    overlay->SetBottomText("Scanning");
    overlay->SetShowFlashButton(true);
    EXPECT_EQ(overlay->TopLabel()->Text(), "Hold the code in the frame");
    EXPECT_EQ(overlay->BottomLabel()->Text(), "Scanning");
    EXPECT_TRUE(overlay->FlashButton()->IsVisible());

    int flashes = 0;
    auto subscription = overlay->FlashButtonClicked.Subscribe([&](BindableObject& sender, const EventArgs&) {
        // The overlay forwards the button itself as the sender, not the overlay.
        EXPECT_EQ(&sender, overlay->FlashButton().get());
        ++flashes;
    });
    driver.Click(*overlay->FlashButton());
    EXPECT_EQ(flashes, 1);
}

TEST_F(ScannerPageTest, AnAppViewReplacesTheOverlay)
{
    auto own = std::make_shared<ContentView>();
    auto page = Open({Frames::White(64, 48)}, own);
    EXPECT_EQ(page->Overlay(), own);
    EXPECT_EQ(page->DefaultOverlay(), nullptr);
    EXPECT_EQ(driver.VisiblePage(), page);
}

TEST_F(ScannerPageTest, TorchFocusAndTypeName)
{
    auto page = Open({Frames::White(64, 48)});
    EXPECT_FALSE(page->IsTorchOn());
    EXPECT_FALSE(page->IsTorchLit());
    // A toggle alone turns switch and light over.
    page->ToggleTorch();
    EXPECT_TRUE(page->IsTorchOn());
    EXPECT_TRUE(page->IsTorchLit());
    page->ToggleTorch();
    EXPECT_FALSE(page->IsTorchLit());
    // The switch set to the other state: the light follows at the toggle, once.
    for (bool lit : {true, false, true}) {
        // The switch moves alone and the light lags behind. In the first pass the switch goes on
        // while the light is still off, and ToggleTorch then lights it and leaves the switch on.
        // So a toggle flips both when they agree, but only catches the light up when they differ.
        page->SetIsTorchOn(!page->IsTorchOn());
        EXPECT_NE(page->IsTorchLit(), lit);
        page->ToggleTorch();
        EXPECT_EQ(page->IsTorchLit(), lit);
        EXPECT_EQ(page->IsTorchOn(), lit);
    }

    auto focusing = Platform::Task<>::Run([page] {
        for (int i = 0; i < 10; ++i)
            page->AutoFocus();
    });
    // The requests are made inside a task, so the count is final only after this wait.
    focusing.Wait();
    EXPECT_EQ(page->AutoFocusRequests(), 10);

    std::string name = page->ToString();
    // The lambda takes unsigned char because tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_NE(name.find("landscape"), std::string::npos) << page->ToString();
}

} // namespace
