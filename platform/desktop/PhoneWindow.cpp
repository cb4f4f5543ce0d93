#include "platform/desktop/PhoneWindow.h"

#include "platform/desktop/DesktopCamera.h"
#include "platform/desktop/ScreenWidget.h"

#include "platform/forms/Application.h"
#include "platform/forms/Page.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace Platform::Desktop {

PhoneWindow::PhoneWindow(std::shared_ptr<Forms::Application> application, std::shared_ptr<DesktopCamera> camera)
    : application_(application), camera_(std::move(camera)), screen_(new ScreenWidget(this)) {
    setWindowTitle(QGuiApplication::applicationDisplayName());
    screen_->SizeChanged = [this](QSize size) { setFixedSize(size); };
    screen_->Show(application);
    setFixedSize(screen_->size());
}

PhoneWindow::~PhoneWindow() = default;

void PhoneWindow::Back() {
    // As the device's back action: the page on top decides.
    auto application = application_.lock();
    if (!application)
        return;
    auto modal = application->ModalStack();
    auto top = modal.empty() ? application->MainPage() : modal.back();
    if (top)
        (void)top->SendBackButtonPressed();
}

void PhoneWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Back();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PhoneWindow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    if (camera_) {
        auto* samples = menu.addAction("Camera sees the sample photos");
        samples->setCheckable(true);
        samples->setChecked(!camera_->PointedAt());
        connect(samples, &QAction::triggered, this, [this] { camera_->PointAt(std::nullopt); });
        auto* file = menu.addAction("Point the camera at a picture\u2026");
        file->setCheckable(true);
        file->setChecked(camera_->PointedAt().has_value());
        connect(file, &QAction::triggered, this, [this] {
            auto* chooser = new QFileDialog(this, "Point the camera at", QString(),
                                            "Pictures (*.jpg *.jpeg *.png *.bmp *.JPG *.JPEG *.PNG)");
            chooser->setAttribute(Qt::WA_DeleteOnClose);
            chooser->setFileMode(QFileDialog::ExistingFile);
            connect(chooser, &QFileDialog::fileSelected, this,
                    [this](const QString& path) { camera_->PointAt(std::filesystem::path(path.toStdString())); });
            chooser->open();
        });
        menu.addSeparator();
    }
    connect(menu.addAction("Back (Esc)"), &QAction::triggered, this, [this] { Back(); });
    menu.exec(event->globalPos());
}

} // namespace Platform::Desktop
