#pragma once

#include "platform/forms/Event.h"
#include "platform/forms/Forward.h"
#include "platform/forms/layout/Screen.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform::Desktop {

namespace Detail {
struct RenderNode;
}

// The phone's screen as a widget: it shows the screen's top page, every element as a widget at the frame that
// the layout engine gives it, and follows the element tree. A property change updates only its element's
// widget (and lays the page out again when it may move things; only the widgets whose frames changed move);
// a child added or removed adds or removes its widgets. User input goes back into the model: buttons raise
// their events, typing sets an entry's text, a picker's choice sets its index, and any other press is a tap
// that the model's hit testing delivers (gesture recognizers).
//
// The screen's top, bottom and side insets show the device's status bar and home indicator over the page.
// The widget takes the screen's size, and turns with the interface orientation.
//
// Lives on the UI thread, which is the GUI thread; changes are laid out on the next turn of Qt's loop, or at
// once by Sync.
class ScreenWidget final : public QWidget {
public:
    explicit ScreenWidget(QWidget* parent = nullptr);
    ~ScreenWidget() override;

    // Shows the application from now on (null: nothing).
    void Show(const std::shared_ptr<Forms::Application>& application);
    Forms::Screen& ModelScreen() { return screen_; }

    // Applies what changed since the last layout: the orientation, then the frames.
    void Sync();

    // The widget of an element that is shown, or null.
    QWidget* WidgetFor(const Forms::VisualElement& element) const;
    // The screen as it looks now, drawn off screen (after a Sync).
    QImage Render();

    // Every element shown now (it and its ancestors visible) with its widget, parents before children.
    void ForEachShown(const std::function<void(const Forms::VisualElement&, QWidget&)>& visit) const;
    // Where the device draws over the page (clock, status icons, home indicator), in this widget's coordinates.
    std::vector<QRectF> DeviceMarks() const;

    // Called when the screen turns: its new size.
    std::function<void(QSize)> SizeChanged;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    using Node = Detail::RenderNode;

    void SyncRoot();
    // ownWidget: the element gets a widget even where it would draw nothing.
    std::unique_ptr<Node> Build(Forms::VisualElement& element, Node* parent, QWidget* host, bool ownWidget = false);
    void CreateWidget(Node& node, QWidget* host);
    void SyncChildren(Node& node);
    void Forget(Node& node);
    void OnPropertyChanged(Forms::VisualElement* element, std::string_view name);
    void ApplyGeometry(Node& node);
    void ApplyCommon(Node& node);
    void ApplyInputTransparency(Node& node, bool inherited);
    void ScheduleLayout();
    Node* Find(const Forms::VisualElement* element) const;
    // Containers without a widget that need one now: they are built again, with one.
    void WantWidget(Node& node);
    void GiveWidgets();
    // Puts the widgets of a node built after its siblings where the model's order puts them in the host.
    void PlaceBuilt(Node& node);

    Forms::Screen screen_;
    std::weak_ptr<Forms::Application> application_;
    std::vector<Forms::ScopedSubscription> applicationSubscriptions_;
    std::unique_ptr<Node> root_;
    std::unordered_map<const Forms::VisualElement*, Node*> nodes_;
    QWidget* deviceOverlay_;
    std::vector<const Forms::VisualElement*> wantWidgets_;
    bool layoutPending_ = false;
    QPointF pressedAt_;
    bool pressed_ = false;
};

} // namespace Platform::Desktop
