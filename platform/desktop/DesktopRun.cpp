#include "platform/desktop/DesktopRun.h"

#include "platform/desktop/DesktopCamera.h"
#include "platform/desktop/Fonts.h"
#include "platform/desktop/PhoneWindow.h"
#include "platform/desktop/QtDialogPresenter.h"
#include "platform/desktop/QtDispatcher.h"
#include "platform/desktop/ScreenWidget.h"

#include "platform/forms/Application.h"
#include "platform/ios/FormsApplicationDelegate.h"
#include "platform/ios/MainLoop.h"
#include "platform/ios/UIApplication.h"
#include "platform/media/Camera.h"

#include <QApplication>
#include <QPointer>

#include <atomic>
#include <cstdlib>

namespace Platform::Desktop {
namespace {

// Qt keeps references to argc and argv for its whole life.
int argumentCount = 1;
char programName[] = "fieldapp";
char* arguments[] = {programName, nullptr};

void StartQt() {
    if (QCoreApplication::instance())
        return;
    // Reachable for the whole process: widgets in static storage may still need it while the process ends.
    static QApplication* application = new QApplication(argumentCount, arguments);
    (void)application;
    Forms::SetTextMeasurer(std::make_shared<QtTextMeasurer>());
}

class WindowLoop final : public iOS::MainLoop {
public:
    WindowLoop() {
        StartQt();
        dispatcher_ = std::make_shared<QtDispatcher>();
        auto window = [this]() -> QWidget* { return window_; };
        Forms::Application::SetDefaultDialogPresenter(std::make_shared<QtDialogPresenter>(window));
        camera_ = std::make_shared<DesktopCamera>(window);
        Media::Camera::SetSource(camera_);
    }

    ~WindowLoop() override {
        Forms::Application::SetDefaultDialogPresenter(nullptr);
        Media::Camera::SetSource(nullptr);
    }

    std::shared_ptr<Dispatcher> UiDispatcher() override { return dispatcher_; }

    void Run(iOS::UIApplication& application) override {
        if (quit_.exchange(false))
            return;
        auto delegate = std::dynamic_pointer_cast<iOS::FormsApplicationDelegate>(application.Delegate());
        PhoneWindow window(delegate ? delegate->LoadedApplication() : nullptr, camera_);
        window_ = &window;
        window.show();
        QApplication::exec();
        window_ = nullptr;
        quit_ = false;
    }

    void Quit() override {
        quit_ = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    }

private:
    std::shared_ptr<QtDispatcher> dispatcher_;
    std::shared_ptr<DesktopCamera> camera_;
    QPointer<QWidget> window_;
    std::atomic<bool> quit_{false};
};

} // namespace

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

void UseWindow(const std::string& windowTitle) {
    iOS::MainLoop::SetFactory([windowTitle] {
        auto loop = std::make_shared<WindowLoop>();
        QGuiApplication::setApplicationDisplayName(QString::fromStdString(windowTitle));
        return loop;
    });
}

void StartOffscreen() {
    if (!QCoreApplication::instance())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    StartQt();
}

OffscreenScreen::OffscreenScreen() {
    StartOffscreen();
    screen_ = std::make_unique<ScreenWidget>();
}

OffscreenScreen::~OffscreenScreen() = default;

void OffscreenScreen::Show(const std::shared_ptr<Forms::Application>& application) {
    screen_->Show(application);
    screen_->show();
}

QImage OffscreenScreen::Render() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return screen_->Render();
}

std::vector<LayoutFault> OffscreenScreen::CheckLayout() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    screen_->Sync();
    return Desktop::CheckLayout(*screen_);
}

bool OffscreenScreen::Save(const std::filesystem::path& file) { return Render().save(QString::fromStdString(file.string()), "PNG"); }

} // namespace Platform::Desktop
