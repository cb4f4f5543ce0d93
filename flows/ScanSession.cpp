#include "flows/ScanSession.h"

#include "platform/forms/Device.h"
#include "platform/tasks/FireAndForget.h"

#include <algorithm>

using Platform::Scanner::LandscapeScannerPage;

std::shared_ptr<LandscapeScannerPage> ScanSession::Begin(Platform::Scanner::ScanningOptions options,
                                                         std::shared_ptr<Platform::Forms::View> overlay) {
    if (ScannerPage())
        return nullptr;
    subscriptions_.clear();
    state_->Handled.store(false);
    auto scanner = std::make_shared<LandscapeScannerPage>(std::move(options), std::move(overlay));
    state_->Scanner.Store(scanner);
    scanner->SetIsScanning(true);
    return scanner;
}

bool ScanSession::TakeFirst(Platform::Forms::BindableObject& sender) {
    // Tested and set in one step: two camera threads can never both pass.
    if (state_->Handled.exchange(true))
        return false;
    // The sender is the scanner page; the session's reference to it belongs to the UI thread.
    if (auto* scanner = dynamic_cast<LandscapeScannerPage*>(&sender))
        scanner->SetIsAnalyzing(false);
    return true;
}

void ScanSession::Reset() {
    state_->Scanner.Store(nullptr);
    subscriptions_.clear();
}

Platform::Task<> ScanSession::CloseAsync() {
    auto scanner = ScannerPage();
    if (!scanner)
        co_return;
    scanner->SetIsAnalyzing(false);
    const auto closing = scanner->Navigation().PopModalAsync(false);
    co_await closing;
    Reset();
}

void ScanSession::ToggleTorch(bool flipSwitch) {
    const auto scanner = ScannerPage();
    if (!scanner)
        return;
    if (flipSwitch)
        scanner->SetIsTorchOn(!scanner->IsTorchOn());
    scanner->ToggleTorch();
}

void ScanSession::StartFocusLoop(std::chrono::milliseconds start, std::chrono::milliseconds interval) {
    Platform::Forget(Platform::Task<>::Run(
        [state = std::weak_ptr<State>(state_), scanner = std::weak_ptr<LandscapeScannerPage>(ScannerPage()), start,
         interval] { return KeepFocusingAsync(state, scanner, start, interval); }));
}

Platform::Task<> ScanSession::KeepFocusingAsync(std::weak_ptr<State> state, std::weak_ptr<LandscapeScannerPage> ours,
                                                std::chrono::milliseconds start, std::chrono::milliseconds interval) {
    // The waits go in short steps, each followed by a look, so that the loop ends soon after the scanner has
    // closed or the session has gone instead of outliving them by a whole wait.
    constexpr auto step = std::chrono::milliseconds(50);
    struct Running {
        Running() { ++focusLoops_; }
        ~Running() { --focusLoops_; }
    } running;
    auto next = std::chrono::steady_clock::now() + start;
    for (;;) {
        {
            auto alive = state.lock();
            if (!alive)
                co_return;
            auto open = alive->Scanner.Load();
            const bool goOn = !alive->Handled.load() && open && open == ours.lock();
            if (goOn && std::chrono::steady_clock::now() >= next) {
                open->AutoFocus();
                next = std::chrono::steady_clock::now() + interval;
            }
            // The page and its scanner may have gone meanwhile: if these are the last references, the scanner
            // page ends on the UI thread, where elements end, not on this worker.
            Platform::Forms::Device::BeginInvokeOnMainThread([alive = std::move(alive), open = std::move(open)] {});
            if (!goOn)
                co_return;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
        auto pause = Platform::Task<>::Delay(std::clamp(left, std::chrono::milliseconds(1), step));
        co_await pause;
    }
}
