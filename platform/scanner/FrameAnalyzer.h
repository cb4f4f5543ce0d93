#pragma once

#include "platform/scanner/FrameDecoder.h"
#include "platform/scanner/FrameSource.h"
#include "platform/scanner/ScanResult.h"
#include "platform/scanner/ScanningOptions.h"

#include <functional>
#include <memory>
#include <thread>

namespace Platform::Scanner {

// The camera side of the scanner page: while running, it takes frames from its source on a thread of its own
// (as a camera delivers frames), decodes each analysed frame and hands every result to the handler on that
// thread. Timing follows the options: the initial delay before the first analysed frame, the delay between
// analysed frames, and the delay between continuous scans after a frame that gave a result.
//
// NOTE: a result is delivered under a lock that SetIsAnalyzing(false) also takes, so once that call has
// returned no further result arrives, whichever thread made it. The handler may call any member itself
// (the lock is recursive) but must not wait for a thread that is switching analysis off.
class FrameAnalyzer {
public:
    using ResultHandler = std::function<void(const ScanResult&)>;

    FrameAnalyzer(ScanningOptions options, std::shared_ptr<FrameSource> source, ResultHandler onResult);
    ~FrameAnalyzer();
    FrameAnalyzer(const FrameAnalyzer&) = delete;
    FrameAnalyzer& operator=(const FrameAnalyzer&) = delete;

    // Called by the owner's thread. Starting a running analyzer, or stopping a stopped one, does nothing.
    // Stop returns when the frame thread has ended; called from the handler, it only asks the thread to end
    // after the handler.
    void Start();
    void Stop();
    bool IsRunning() const;

    bool IsAnalyzing() const;
    void SetIsAnalyzing(bool analyzing);

    bool IsTorchOn() const;
    void SetIsTorchOn(bool on);

    // Focus requests reach the camera from any thread; the count is what it has been asked so far.
    void AutoFocus();
    int AutoFocusRequests() const;

    // Frames decoded so far.
    int AnalyzedFrames() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::jthread thread_;
};

} // namespace Platform::Scanner
