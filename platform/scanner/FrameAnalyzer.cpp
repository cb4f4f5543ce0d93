#include "platform/scanner/FrameAnalyzer.h"

#include "platform/core/Log.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace Platform::Scanner {

// What the frame thread and the owner share; the thread keeps it alive when it outlives its analyzer (a
// Stop from the handler lets the thread end on its own).
struct FrameAnalyzer::Shared {
    Shared(ScanningOptions options, std::shared_ptr<FrameSource> source, ResultHandler onResult)
        : Options(std::move(options)), Decoder(Options), Source(std::move(source)), OnResult(std::move(onResult))
    {
    }

    const ScanningOptions Options;
    const FrameDecoder Decoder;
    const std::shared_ptr<FrameSource> Source;
    const ResultHandler OnResult;

    std::recursive_mutex DeliveryMutex;
    std::atomic<bool> Analyzing{true};
    std::atomic<bool> TorchOn{false};
    std::atomic<int> FocusRequests{0};
    std::atomic<int> Analyzed{0};

    std::mutex WaitMutex;
    std::condition_variable_any Wake;

    // False when asked to stop during the wait.
    bool Wait(std::stop_token stop, int milliseconds)
    {
        std::unique_lock lock(WaitMutex);
        return !Wake.wait_for(lock, stop, std::chrono::milliseconds(std::max(0, milliseconds)), [] { return false; });
    }

    void Run(std::stop_token stop)
    {
        if (!Wait(stop, Options.InitialDelayBeforeAnalyzingFrames))
            return;
        while (!stop.stop_requested()) {
            int pause = Options.DelayBetweenAnalyzingFrames;
            if (Analyzing.load()) {
                try {
                    if (AnalyzeOne())
                        pause = Options.DelayBetweenContinuousScans;
                } catch (...) {
                    // A failing handler or source loses this frame, not the camera.
                    Log::WriteLine(std::current_exception());
                }
            }
            if (!Wait(stop, pause))
                return;
        }
    }

    // True when the frame gave a result.
    bool AnalyzeOne()
    {
        const std::optional<Media::Bitmap> frame = Source->NextFrame();
        if (!frame)
            return false;
        const std::optional<ScanResult> result = Decoder.Decode(*frame);
        ++Analyzed;
        if (!result)
            return false;
        std::lock_guard lock(DeliveryMutex);
        if (!Analyzing.load())
            return false;
        OnResult(*result);
        return true;
    }
};

FrameAnalyzer::FrameAnalyzer(ScanningOptions options, std::shared_ptr<FrameSource> source, ResultHandler onResult)
    : shared_(std::make_shared<Shared>(std::move(options), std::move(source), std::move(onResult)))
{
}

FrameAnalyzer::~FrameAnalyzer()
{
    if (!thread_.joinable())
        return;
    thread_.request_stop();
    // The last owner may let go inside the handler, on the frame thread itself: the thread then ends on its
    // own when the handler returns, keeping what it shares alive.
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        thread_.join();
}

void FrameAnalyzer::Start()
{
    if (thread_.joinable())
        return;
    thread_ = std::jthread([shared = shared_](std::stop_token stop) { shared->Run(stop); });
}

void FrameAnalyzer::Stop()
{
    if (!thread_.joinable())
        return;
    thread_.request_stop();
    if (thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

bool FrameAnalyzer::IsRunning() const
{
    return thread_.joinable();
}

bool FrameAnalyzer::IsAnalyzing() const
{
    return shared_->Analyzing.load();
}

void FrameAnalyzer::SetIsAnalyzing(bool analyzing)
{
    std::lock_guard lock(shared_->DeliveryMutex);
    shared_->Analyzing.store(analyzing);
}

bool FrameAnalyzer::IsTorchOn() const
{
    return shared_->TorchOn.load();
}

void FrameAnalyzer::SetIsTorchOn(bool on)
{
    shared_->TorchOn.store(on);
}

void FrameAnalyzer::AutoFocus()
{
    ++shared_->FocusRequests;
}

int FrameAnalyzer::AutoFocusRequests() const
{
    return shared_->FocusRequests.load();
}

int FrameAnalyzer::AnalyzedFrames() const
{
    return shared_->Analyzed.load();
}

} // namespace Platform::Scanner
