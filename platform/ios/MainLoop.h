#pragma once

#include <functional>
#include <memory>

namespace Platform {
class Dispatcher;
}

namespace Platform::iOS {

class UIApplication;

// The run loop that UIApplication::Main runs an application on: the built-in one runs a UiLoop and shows
// nothing; a renderer installs its own (the desktop window runs Qt's event loop and shows the pages).
class MainLoop {
public:
    using Factory = std::function<std::shared_ptr<MainLoop>()>;

    virtual ~MainLoop() = default;

    // The UI dispatcher, installed as the main one before the application launches.
    virtual std::shared_ptr<Dispatcher> UiDispatcher() = 0;
    // Runs on the calling thread, the UI thread, until Quit; the application has finished launching.
    virtual void Run(UIApplication& application) = 0;
    // Ends Run; from any thread, also before Run (which then returns at once).
    virtual void Quit() = 0;

    // The loop that the next UIApplication::Main makes; null goes back to the built-in one.
    static void SetFactory(Factory factory);
    static std::shared_ptr<MainLoop> Create();
};

} // namespace Platform::iOS
