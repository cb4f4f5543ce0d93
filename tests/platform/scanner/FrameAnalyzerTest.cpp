#include "platform/scanner/FrameAnalyzer.h"

#include "tests/platform/scanner/FrameFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Platform::Scanner;
using Platform::Media::Bitmap;

namespace {

constexpr auto Patience = std::chrono::seconds(20);

ScanningOptions FastCode128()
{
    ScanningOptions options;
    options.PossibleFormats = {BarcodeFormat::Code128};
    options.InitialDelayBeforeAnalyzingFrames = 0;
    options.DelayBetweenAnalyzingFrames = 1;
    options.DelayBetweenContinuousScans = 1;
    return options;
}

// Collects results and the threads they came on; waits are bounded.
class Results {
public:
    void Add(const ScanResult& result)
    {
        std::lock_guard lock(mutex_);
        texts_.push_back(result.Text);
        threads_.push_back(std::this_thread::get_id());
        changed_.notify_all();
    }
    bool WaitFor(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, Patience, [&] { return texts_.size() >= count; });
    }
    std::vector<std::string> Texts() const
    {
        std::lock_guard lock(mutex_);
        return texts_;
    }
    std::vector<std::thread::id> Threads() const
    {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> texts_;
    std::vector<std::thread::id> threads_;
};

// Hands out one frame per NextFrame, each only when the test lets it through.
class GatedFrames final : public FrameSource {
public:
    explicit GatedFrames(Bitmap frame) : frame_(std::move(frame)) {}

    std::optional<Bitmap> NextFrame() override
    {
        std::unique_lock lock(mutex_);
        ++asked_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return allowed_ > 0 || closed_; });
        if (closed_)
            return std::nullopt;
        --allowed_;
        return frame_;
    }
    bool WaitUntilAsked(int count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, Patience, [&] { return asked_ >= count; });
    }
    void Allow(int frames)
    {
        std::lock_guard lock(mutex_);
        allowed_ += frames;
        changed_.notify_all();
    }
    void Close()
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }
    int Asked() const
    {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    Bitmap frame_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int asked_ = 0;
    int allowed_ = 0;
    bool closed_ = false;
};

TEST(FrameAnalyzerTest, ComponentDefaults)
{
    const ScanningOptions options;
    EXPECT_EQ(options.DelayBetweenAnalyzingFrames, 150);
    EXPECT_EQ(options.InitialDelayBeforeAnalyzingFrames, 300);
    EXPECT_EQ(options.DelayBetweenContinuousScans, 1000);
    EXPECT_TRUE(options.PossibleFormats.empty());
    EXPECT_FALSE(options.TryHarder.has_value());
}

TEST(FrameAnalyzerTest, ReportsEveryDecodedFrameOffTheCallingThread)
{
    Results results;
    auto frames = std::make_shared<StillFrameSource>(std::vector<Bitmap>{Frames::PlainCode128("PKG-1"), Frames::White(64, 48),
                                                                         Frames::PlainCode128("PKG-2")});
    FrameAnalyzer analyzer(FastCode128(), frames, [&](const ScanResult& r) { results.Add(r); });
    analyzer.Start();
    ASSERT_TRUE(results.WaitFor(3));
    analyzer.Stop();
    EXPECT_FALSE(analyzer.IsRunning());
    const std::size_t beforeRestart = results.Texts().size();
    analyzer.Start();
    ASSERT_TRUE(results.WaitFor(beforeRestart + 1)) << "a page shown again scans again";
    analyzer.Stop();

    const auto texts = results.Texts();
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3), (std::vector<std::string>{"PKG-1", "PKG-2", "PKG-1"}));
    for (const auto& thread : results.Threads())
        EXPECT_NE(thread, std::this_thread::get_id());
}

// Both callers take the first result and switch analysis off from inside the handler.
TEST(FrameAnalyzerTest, AnalysisSwitchedOffInTheHandlerEndsTheResults)
{
    Results results;
    auto frames = std::make_shared<GatedFrames>(Frames::PlainCode128("PKG-1"));
    FrameAnalyzer* self = nullptr;
    FrameAnalyzer analyzer(FastCode128(), frames, [&](const ScanResult& r) {
        results.Add(r);
        self->SetIsAnalyzing(false);
    });
    self = &analyzer;
    analyzer.Start();
    frames->Allow(1);
    ASSERT_TRUE(results.WaitFor(1));
    frames->Allow(5);
    analyzer.Stop();
    EXPECT_EQ(results.Texts().size(), 1u);
    EXPECT_EQ(frames->Asked(), 1) << "no frame is taken while analysis is off";
}

// A frame that is being decoded when analysis goes off is not reported.
TEST(FrameAnalyzerTest, AFrameInFlightWhenAnalysisGoesOffIsNotReported)
{
    Results results;
    auto frames = std::make_shared<GatedFrames>(Frames::PlainCode128("PKG-1"));
    FrameAnalyzer analyzer(FastCode128(), frames, [&](const ScanResult& r) { results.Add(r); });
    analyzer.Start();
    ASSERT_TRUE(frames->WaitUntilAsked(1));
    analyzer.SetIsAnalyzing(false);
    frames->Allow(1);
    frames->Close();
    analyzer.Stop();
    EXPECT_TRUE(results.Texts().empty());

    analyzer.SetIsAnalyzing(true);
    EXPECT_TRUE(analyzer.IsAnalyzing());
}

TEST(FrameAnalyzerTest, StopEndsTheFrameThread)
{
    Results results;
    auto frames = std::make_shared<GatedFrames>(Frames::PlainCode128("PKG-1"));
    FrameAnalyzer analyzer(FastCode128(), frames, [&](const ScanResult& r) { results.Add(r); });
    analyzer.Start();
    analyzer.Start(); // already running: still one frame thread
    ASSERT_TRUE(frames->WaitUntilAsked(1));
    frames->Allow(1);
    ASSERT_TRUE(results.WaitFor(1));
    frames->Close();
    analyzer.Stop();
    const int asked = frames->Asked();
    EXPECT_FALSE(analyzer.IsRunning());
    EXPECT_EQ(frames->Asked(), asked);
}

TEST(FrameAnalyzerTest, TorchAndFocusRequestsFromAnyThread)
{
    FrameAnalyzer analyzer(FastCode128(), std::make_shared<StillFrameSource>(), [](const ScanResult&) {});
    EXPECT_FALSE(analyzer.IsTorchOn());
    analyzer.SetIsTorchOn(true);
    EXPECT_TRUE(analyzer.IsTorchOn());

    std::vector<std::jthread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            for (int j = 0; j < 25; ++j)
                analyzer.AutoFocus();
        });
    workers.clear();
    EXPECT_EQ(analyzer.AutoFocusRequests(), 100);
}

} // namespace
