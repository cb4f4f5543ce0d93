#pragma once

#include "platform/core/Log.h"
#include "platform/tasks/Dispatcher.h"
#include "platform/tasks/UiLoop.h"
#include "platform/tasks/UnhandledErrors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform::Testing {

// A latch that stays set: orders threads in tests without sleeping.
class ManualEvent {
public:
    void Set() {
        {
            std::lock_guard lock(mutex_);
            set_ = true;
        }
        changed_.notify_all();
    }
    bool WaitFor(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [this] { return set_; });
    }
    bool IsSet() {
        std::lock_guard lock(mutex_);
        return set_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = false;
};

// Texts written from several threads.
class Trace {
public:
    void Add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    std::vector<std::string> Entries() {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::size_t Size() {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

private:
    std::mutex mutex_;
    std::vector<std::string> entries_;
};

constexpr std::chrono::milliseconds bounded(10000);

inline std::string WhatOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "?";
    }
}

// The test's own thread is the UI thread: a UiLoop installed as the main dispatcher, unhandled errors and log
// lines collected instead of printed.
class UiThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop_ = std::make_shared<UiLoop>();
        Dispatcher::SetMain(loop_);
        // NOTE: the message is taken on the reporting thread and the exception is not kept. Holding it here
        // would leave its last reference to whichever thread lets go last: a worker still inside its catch
        // block would then free the message this thread had read, ordered only by libstdc++'s reference count,
        // which ThreadSanitizer cannot see. The app's own handler hands on the message for the same reason.
        previousHandler_ = UnhandledErrors::SetHandler([this](std::exception_ptr error) {
            auto message = WhatOf(error);
            std::lock_guard lock(mutex_);
            reported_.push_back(std::move(message));
        });
        previousSink_ = Log::SetSink([this](std::string_view line) {
            std::lock_guard lock(mutex_);
            logLines_.emplace_back(line);
        });
    }

    void TearDown() override {
        loop_->RunUntilIdle();
        Dispatcher::SetMain(nullptr);
        UnhandledErrors::SetHandler(std::move(previousHandler_));
        Log::SetSink(std::move(previousSink_));
    }

    UiLoop& Loop() { return *loop_; }

    // The messages of the errors reported so far, in order.
    std::vector<std::string> Reported() {
        std::lock_guard lock(mutex_);
        return reported_;
    }
    std::vector<std::string> LogLines() {
        std::lock_guard lock(mutex_);
        return logLines_;
    }

    std::shared_ptr<UiLoop> loop_;

private:
    UnhandledErrors::Handler previousHandler_;
    Log::Sink previousSink_;
    std::mutex mutex_;
    std::vector<std::string> reported_;
    std::vector<std::string> logLines_;
};

} // namespace Platform::Testing
