/*
 * Chooses the loop an application runs on: Create asks the installed factory and falls back to a
 * loop around UiLoop when there is no factory or it returns null.
 */
#include "platform/ios/MainLoop.h"

#include "platform/tasks/UiLoop.h"

#include <mutex>

namespace Platform::iOS {
namespace {

class BuiltInLoop final : public MainLoop {
public:
    std::shared_ptr<Dispatcher> UiDispatcher() override { return loop_; }
    void Run(UIApplication&) override { loop_->Run(); }
    void Quit() override { loop_->Quit(); }

private:
    std::shared_ptr<UiLoop> loop_ = std::make_shared<UiLoop>();
};

struct FactoryHolder {
    std::mutex mutex;
    MainLoop::Factory factory;
};

FactoryHolder& Holder() {
    static FactoryHolder holder;
    return holder;
}

} // namespace

void MainLoop::SetFactory(Factory factory) {
    std::lock_guard lock(Holder().mutex);
    Holder().factory = std::move(factory);
}

std::shared_ptr<MainLoop> MainLoop::Create() {
    Factory factory;
    {
        std::lock_guard lock(Holder().mutex);
        // Copied so that the factory runs with the mutex released; one that called SetFactory
        // would otherwise lock it twice.
        factory = Holder().factory;
    }
    if (factory)
        if (auto loop = factory())
            return loop;
    return std::make_shared<BuiltInLoop>();
}

} // namespace Platform::iOS
