#include "platform/tasks/detail/Scheduler.h"

#include "platform/tasks/UnhandledErrors.h"
#include "platform/tasks/Workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace Platform::Detail {
namespace {

thread_local bool isWorkerThread = false;

// Set once the runtime has been destroyed at process exit; a constant-initialised atomic stays readable
// after every other static is gone, so late work is dropped instead of touching a dead pool.
constinit std::atomic<bool> runtimeGone{false};

struct WorkItem {
    OwnedHandle handle;
    std::function<void()> action;

    void Run() {
        if (handle) {
            handle.Resume();
            return;
        }
        try {
            action();
        } catch (...) {
            UnhandledErrors::Report(std::current_exception());
        }
    }
};

// The worker pool (a fixed set of threads sharing one queue) and the timer thread.
//
// NOTE: both queues are guarded by their own mutex; threads sleep on a condition variable whose predicate is
// checked under that mutex, so a post never goes unseen. Work is run and timer actions fire outside the
// lock. At process exit Shutdown stops both threads and joins them; whatever is still queued is dropped
// (suspended coroutines among it are destroyed), since running user code while statics are going away is
// worse than not running it. The runtime object itself is never destroyed: threads of other components (the
// HTTP transfer thread) may still post while the process exits, and their notify must not meet a destroyed
// condition variable.
class Runtime {
public:
    static bool Started() noexcept { return started.load(); }
    static Runtime& Instance() {
        static Runtime& runtime = *new Runtime;
        return runtime;
    }

    unsigned WorkerCount() const noexcept { return static_cast<unsigned>(workers_.size()); }

    void Post(WorkItem item) {
        {
            std::lock_guard lock(workMutex_);
            if (stopping_)
                return; // dropped outside the lock: see the end of this function
            work_.push_back(std::move(item));
        }
        workAvailable_.notify_one();
    }

    bool WaitIdle(std::chrono::milliseconds timeout) {
        std::unique_lock lock(workMutex_);
        return idle_.wait_for(lock, timeout, [this] { return stopping_ || (busy_ == 0 && work_.empty()); });
    }

    void RunAfter(std::chrono::steady_clock::duration delay, std::function<void()> action) {
        auto due = std::chrono::steady_clock::now() + delay;
        {
            std::lock_guard lock(timerMutex_);
            if (stopping_)
                return;
            bool earliest = timers_.empty() || due < timers_.begin()->first;
            timers_.emplace(due, std::move(action));
            if (!earliest)
                return;
        }
        timerChanged_.notify_one();
    }

private:
    Runtime() {
        unsigned count = std::max(2u, std::thread::hardware_concurrency());
        workers_.reserve(count);
        for (unsigned i = 0; i < count; ++i)
            workers_.emplace_back([this] { WorkerLoop(); });
        timerThread_ = std::thread([this] { TimerLoop(); });
        std::atexit([] { Instance().Shutdown(); });
        started.store(true);
    }

public:
    void Shutdown() {
        {
            std::scoped_lock lock(workMutex_, timerMutex_);
            stopping_ = true;
        }
        runtimeGone.store(true);
        workAvailable_.notify_all();
        timerChanged_.notify_all();
        Join(timerThread_);
        for (auto& worker : workers_)
            Join(worker);
        std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> timers;
        std::deque<WorkItem> work;
        {
            std::scoped_lock lock(workMutex_, timerMutex_);
            timers.swap(timers_);
            work.swap(work_);
        }
    }

private:
    static inline constinit std::atomic<bool> started{false};

    static void Join(std::thread& thread) {
        if (!thread.joinable())
            return;
        // exit() called from a worker would otherwise join itself.
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
            return;
        }
        thread.join();
    }

    void WorkerLoop() {
        isWorkerThread = true;
        for (;;) {
            {
                WorkItem item;
                {
                    std::unique_lock lock(workMutex_);
                    workAvailable_.wait(lock, [this] { return stopping_ || !work_.empty(); });
                    if (stopping_)
                        return;
                    item = std::move(work_.front());
                    work_.pop_front();
                    ++busy_;
                }
                item.Run();
            } // the item, and whatever it still holds, goes before the worker counts as idle
            std::lock_guard lock(workMutex_);
            if (--busy_ == 0 && work_.empty())
                idle_.notify_all();
        }
    }

    void TimerLoop() {
        std::unique_lock lock(timerMutex_);
        for (;;) {
            if (stopping_)
                return;
            if (timers_.empty()) {
                timerChanged_.wait(lock);
                continue;
            }
            auto first = timers_.begin();
            if (std::chrono::steady_clock::now() < first->first) {
                timerChanged_.wait_until(lock, first->first);
                continue;
            }
            auto action = std::move(first->second);
            timers_.erase(first);
            lock.unlock();
            try {
                action();
            } catch (...) {
                UnhandledErrors::Report(std::current_exception());
            }
            action = nullptr;
            lock.lock();
        }
    }

    std::mutex workMutex_;
    std::condition_variable workAvailable_;
    std::deque<WorkItem> work_;
    unsigned busy_ = 0; // workers running an item
    std::condition_variable idle_;
    std::vector<std::thread> workers_;

    std::mutex timerMutex_;
    std::condition_variable timerChanged_;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> timers_;
    std::thread timerThread_;

    bool stopping_ = false; // written under both mutexes, read under either
};

void Post(WorkItem item) {
    if (runtimeGone.load())
        return;
    Runtime::Instance().Post(std::move(item));
}

} // namespace

ResumeContext ResumeContext::Current() {
    auto main = Dispatcher::Main();
    if (main && main->IsCurrentThread())
        return ResumeContext{main, true};
    return Worker();
}

bool IsWorkerThread() noexcept {
    return isWorkerThread;
}

void PostToWorker(OwnedHandle handle) {
    Post(WorkItem{std::move(handle), {}});
}

void PostToWorker(std::function<void()> action) {
    Post(WorkItem{{}, std::move(action)});
}

void Schedule(Continuation continuation) {
    if (!continuation.context.onDispatcher) {
        PostToWorker(std::move(continuation.handle));
        return;
    }
    auto dispatcher = continuation.context.dispatcher.lock();
    if (!dispatcher)
        return; // the UI loop is gone: the handle's destructor destroys the frame
    // A shared_ptr because std::function must be copyable; the frame is destroyed if the action never runs.
    auto handle = std::make_shared<OwnedHandle>(std::move(continuation.handle));
    dispatcher->Post([handle] { handle->Resume(); });
}

void ResumeAll(std::vector<Continuation> continuations) {
    Continuation* inlineOne = nullptr;
    if (IsWorkerThread()) {
        for (auto it = continuations.rbegin(); it != continuations.rend(); ++it) {
            if (!it->context.onDispatcher) {
                inlineOne = &*it;
                break;
            }
        }
    }
    for (auto& continuation : continuations) {
        if (&continuation != inlineOne)
            Schedule(std::move(continuation));
    }
    if (inlineOne)
        inlineOne->handle.Resume();
}

void RunAfter(std::chrono::steady_clock::duration delay, std::function<void()> action) {
    if (runtimeGone.load())
        return;
    Runtime::Instance().RunAfter(delay, std::move(action));
}

unsigned WorkerCount() noexcept {
    return Runtime::Instance().WorkerCount();
}

} // namespace Platform::Detail

namespace Platform {

void StopWorkers() {
    if (Detail::Runtime::Started())
        Detail::Runtime::Instance().Shutdown();
}

bool WaitForWorkersIdle(std::chrono::milliseconds timeout) {
    return !Detail::Runtime::Started() || Detail::Runtime::Instance().WaitIdle(timeout);
}

} // namespace Platform
