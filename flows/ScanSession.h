#pragma once

#include "platform/forms/Event.h"
#include "platform/forms/View.h"
#include "platform/scanner/LandscapeScannerPage.h"
#include "platform/scanner/ScanningOptions.h"
#include "platform/tasks/SharedSlot.h"
#include "platform/tasks/Task.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

// One barcode scan at a time from a page: the scanner page with the page's options and overlay, the first
// result taken once (results arrive on the camera's thread and may repeat until analysis stops), the torch, the
// close, the focus loop, and the state let go when the scanner page has gone. The page keeps its named
// handlers and subscribes them weakly (ScreenSupport::SubscribeWeak), handing the handles to the session.
class ScanSession {
public:
    ScanSession() = default;
    ScanSession(const ScanSession&) = delete;
    ScanSession& operator=(const ScanSession&) = delete;

    // The scanner page while one is open; any thread.
    std::shared_ptr<Platform::Scanner::LandscapeScannerPage> ScannerPage() const { return state_->Scanner.Load(); }
    // Cleared when a scan begins; set by its first taken result. Any thread.
    bool IsHandled() const { return state_->Handled.load(); }

    // A new scan, UI thread: the gate cleared and a scanner page made with these options and overlay, its
    // scanning switched on. Nothing when a scanner page is still open.
    std::shared_ptr<Platform::Scanner::LandscapeScannerPage> Begin(Platform::Scanner::ScanningOptions options,
                                                                  std::shared_ptr<Platform::Forms::View> overlay);
    // A subscription of the page to the scan's scanner or overlay; it ends when the scanner page goes.
    void Keep(Platform::Forms::ScopedSubscription subscription) { subscriptions_.push_back(std::move(subscription)); }

    // The gate, on the scanner's thread: true for the first result of the scan only, whose scanner (the sender)
    // then stops analysing.
    bool TakeFirst(Platform::Forms::BindableObject& sender);

    // The scanner page has gone (its Disappearing): the session lets go of it and of the subscriptions. UI thread.
    void Reset();
    // Closes the open scanner page at once: analysis off, popped without animation, then as Reset.
    Platform::Task<> CloseAsync();
    // The torch of the open scanner; with flipSwitch the page's torch switch is turned first, which the light
    // then follows (see LandscapeScannerPage).
    void ToggleTorch(bool flipSwitch);

    // Asks the open scanner to focus after `start` and then every `interval`, on a worker, until a result is
    // taken, this scan's scanner closes or the session goes.
    void StartFocusLoop(std::chrono::milliseconds start, std::chrono::milliseconds interval);
    // Focus loops still running, of every session: a loop outlives its scanner by one short wait at most.
    static int FocusLoopsRunning() { return focusLoops_.load(); }

private:
    // NOTE: shared with the focus loop's worker, which holds it weakly and so keeps no scan alive.
    struct State {
        Platform::SharedSlot<Platform::Scanner::LandscapeScannerPage> Scanner;
        std::atomic<bool> Handled{false};
    };
    static Platform::Task<> KeepFocusingAsync(std::weak_ptr<State> state,
                                              std::weak_ptr<Platform::Scanner::LandscapeScannerPage> scanner,
                                              std::chrono::milliseconds start, std::chrono::milliseconds interval);

    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::vector<Platform::Forms::ScopedSubscription> subscriptions_; // UI thread
    static inline std::atomic<int> focusLoops_{0};
};
