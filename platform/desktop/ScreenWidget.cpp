#include "platform/desktop/ScreenWidget.h"

#include "platform/desktop/DeviceOverlay.h"
#include "platform/desktop/ElementWidgets.h"
#include "platform/desktop/RenderNode.h"

#include "platform/forms/Application.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/Page.h"
#include "platform/forms/ScrollView.h"
#include "platform/forms/VisualElement.h"
#include "platform/forms/layout/VisualChildren.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace Platform::Desktop {
namespace {

// Properties that change how an element looks but never its size or place: no layout pass follows them.
bool PaintsOnly(std::string_view name) {
    static constexpr std::string_view names[] = {"BackgroundColor", "TextColor",    "BorderColor", "BorderWidth",
                                                 "CornerRadius",    "Color",        "Aspect",      "Source",
                                                 "IsEnabled",       "Keyboard"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Edges rounded to whole pixels one by one, so neighbours that touch in the model touch on screen.
QRect ToRect(const Forms::Rectangle& frame) {
    const int left = static_cast<int>(std::lround(frame.X));
    const int top = static_cast<int>(std::lround(frame.Y));
    const int right = static_cast<int>(std::lround(frame.X + frame.Width));
    const int bottom = static_cast<int>(std::lround(frame.Y + frame.Height));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

using Node = Detail::RenderNode;

// Visits the nodes whose widgets stand for node in its host, in the model's order: node itself when it has a
// widget, else the nearest nodes with one beneath it.
template <class Visit>
void ForEachWidgetNode(Node& node, const Visit& visit) {
    if (node.Widget) {
        visit(node);
        return;
    }
    for (const auto& child : node.Children)
        if (child)
            ForEachWidgetNode(*child, visit);
}

void CollectWidgets(Node& node, std::vector<QWidget*>& widgets) {
    ForEachWidgetNode(node, [&](const Node& shown) { widgets.push_back(shown.Widget); });
}

QWidget* FirstWidget(const Node& node) {
    if (node.Widget)
        return node.Widget;
    for (const auto& child : node.Children)
        if (child)
            if (auto* widget = FirstWidget(*child))
                return widget;
    return nullptr;
}

void DropWidgets(Node& node) {
    ForEachWidgetNode(node, [](const Node& shown) {
        shown.Widget->hide();
        shown.Widget->deleteLater();
    });
}

// Whether the model shows the element of a node with a widget, and lets it be used: a container without a
// widget hides and disables what it holds through their widgets.
std::pair<bool, bool> ShownAndEnabled(const Node& node) {
    bool visible = node.Element->IsVisible();
    bool enabled = node.Element->IsEnabled();
    for (const Node* at = node.Parent; at && !at->Widget; at = at->Parent) {
        visible = visible && at->Element->IsVisible();
        enabled = enabled && at->Element->IsEnabled();
    }
    return {visible, enabled};
}

// A widget made inside a host already on screen stays hidden until it is shown: it is shown as the model says.
void ShowAsModel(Node& node) {
    ForEachWidgetNode(node, [](const Node& shown) { shown.Widget->setVisible(ShownAndEnabled(shown).first); });
}

// Where a child's widget goes in the host of its container without a widget.
QRect PlaceIn(const Node& container, const Forms::Rectangle& frame) {
    return ToRect(frame).translated(container.Place.topLeft());
}

// A container without a widget cuts nothing: it needs one when it draws, or when a shown child reaches out.
bool WantsWidget(const Node& node) {
    if (node.NeedsWidget && node.NeedsWidget())
        return true;
    for (const auto& child : node.Children) {
        if (!child || !child->Element->IsVisible())
            continue;
        const auto frame = child->Element->Bounds();
        if (frame.Width < 0 || frame.Height < 0)
            continue;
        const QRect place = PlaceIn(node, frame);
        if (!place.isEmpty() && !node.Place.contains(place))
            return true;
    }
    return false;
}

} // namespace

ScreenWidget::ScreenWidget(QWidget* parent) : QWidget(parent), deviceOverlay_(new DeviceOverlay(this)) {
    // Black where no page covers the screen. Qt draws that background only for a widget that does not promise
    // to paint every pixel itself (this one paints none), so the screen makes no such promise.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::ClickFocus);
    const auto bounds = screen_.Bounds();
    setFixedSize(static_cast<int>(bounds.Width), static_cast<int>(bounds.Height));
    deviceOverlay_->setGeometry(rect());
}

ScreenWidget::~ScreenWidget() {
    applicationSubscriptions_.clear();
    if (root_)
        Forget(*root_);
    root_.reset();
}

void ScreenWidget::Show(const std::shared_ptr<Forms::Application>& application) {
    applicationSubscriptions_.clear();
    application_ = application;
    screen_.Show(application);
    if (application) {
        auto changed = [this](Forms::BindableObject&, const auto&) { ScheduleLayout(); };
        applicationSubscriptions_.emplace_back(application->ModalPushed.Subscribe(changed));
        applicationSubscriptions_.emplace_back(application->ModalPopped.Subscribe(changed));
        applicationSubscriptions_.emplace_back(application->PropertyChanged.Subscribe(
            [this](Forms::BindableObject&, const Forms::PropertyChangedEventArgs& args) {
                if (args.PropertyName == "MainPage")
                    ScheduleLayout();
            }));
    }
    Sync();
}

void ScreenWidget::ScheduleLayout() {
    if (layoutPending_)
        return;
    layoutPending_ = true;
    QMetaObject::invokeMethod(this, [this] { Sync(); }, Qt::QueuedConnection);
}

void ScreenWidget::Sync() {
    layoutPending_ = false;
    // The interface may have turned since: the screen takes the new size before the page is laid out on it.
    const auto bounds = screen_.Bounds();
    const QSize size(static_cast<int>(std::lround(bounds.Width)), static_cast<int>(std::lround(bounds.Height)));
    if (size != this->size()) {
        setFixedSize(size);
        deviceOverlay_->setGeometry(rect());
        if (SizeChanged)
            SizeChanged(size);
    }
    SyncRoot();
    if (root_)
        screen_.LayOut(static_cast<Forms::Page&>(*root_->Element));
    GiveWidgets();
    static_cast<DeviceOverlay*>(deviceOverlay_)->SetInsets(screen_.SafeAreaInsets());
    // Layout may have changed the model's state only through frames; anything posted by the changes it made
    // waits for the next turn.
}

void ScreenWidget::SyncRoot() {
    auto top = screen_.TopPage();
    if (root_ && root_->Element == top.get())
        return;
    if (root_) {
        Forget(*root_);
        root_->Widget->hide();
        root_->Widget->deleteLater();
        root_.reset();
    }
    if (top) {
        root_ = Build(*top, nullptr, this);
        root_->Widget->show();
    }
    deviceOverlay_->raise();
}

ScreenWidget::Node* ScreenWidget::Find(const Forms::VisualElement* element) const {
    auto found = nodes_.find(element);
    return found == nodes_.end() ? nullptr : found->second;
}

QWidget* ScreenWidget::WidgetFor(const Forms::VisualElement& element) const {
    auto* node = Find(&element);
    return node ? node->Widget : nullptr;
}

QImage ScreenWidget::Render() {
    Sync();
    return grab().toImage();
}

void ScreenWidget::ForEachShown(const std::function<void(const Forms::VisualElement&, QWidget&)>& visit) const {
    std::function<void(const Node&)> walk = [&](const Node& node) {
        if (node.Widget) {
            if (!node.Widget->isVisibleTo(this))
                return;
            visit(*node.Element, *node.Widget);
        } else if (!node.Element->IsVisible()) {
            return;
        }
        for (const auto& child : node.Children)
            if (child)
                walk(*child);
    };
    if (root_)
        walk(*root_);
}

std::vector<QRectF> ScreenWidget::DeviceMarks() const { return static_cast<DeviceOverlay*>(deviceOverlay_)->Marks(); }

std::unique_ptr<Detail::RenderNode> ScreenWidget::Build(Forms::VisualElement& element, Node* parent, QWidget* host,
                                                       bool ownWidget) {
    auto node = std::make_unique<Node>();
    node->Element = &element;
    node->OwnWidget = ownWidget;
    node->Keep = std::static_pointer_cast<Forms::VisualElement>(element.shared_from_this());
    node->Parent = parent;
    nodes_[&element] = node.get();

    CreateWidget(*node, host);

    auto* raw = &element;
    node->Subscriptions.emplace_back(element.PropertyChanged.Subscribe(
        [this, raw](Forms::BindableObject&, const Forms::PropertyChangedEventArgs& args) {
            OnPropertyChanged(raw, args.PropertyName);
        }));
    if (node->HoldsChildren) {
        auto childrenChanged = [this, raw](Forms::BindableObject&, const auto&) {
            if (auto* found = Find(raw)) {
                SyncChildren(*found);
                ScheduleLayout();
            }
        };
        node->Subscriptions.emplace_back(element.ChildAdded.Subscribe(childrenChanged));
        node->Subscriptions.emplace_back(element.ChildRemoved.Subscribe(childrenChanged));
        if (auto* navigation = dynamic_cast<Forms::NavigationPage*>(&element)) {
            node->Subscriptions.emplace_back(navigation->Pushed.Subscribe(childrenChanged));
            node->Subscriptions.emplace_back(navigation->Popped.Subscribe(childrenChanged));
        }
    }

    if (node->Refresh)
        node->Refresh();
    ApplyCommon(*node);
    node->Transparent = element.InputTransparent() || (parent && parent->Transparent);
    if (node->Widget)
        node->Widget->setAttribute(Qt::WA_TransparentForMouseEvents, node->Transparent);
    ApplyGeometry(*node);
    if (node->HoldsChildren)
        for (const auto& child : Forms::VisualChildren(element))
            node->Children.push_back(Build(*child, node.get(), node->Host));
    if (node->ChildrenChanged)
        node->ChildrenChanged();
    return node;
}

void ScreenWidget::CreateWidget(Node& node, QWidget* host) {
    ElementWidgets::Create(node, host, [this] { ScheduleLayout(); });
}

void ScreenWidget::SyncChildren(Node& node) {
    auto wanted = Forms::VisualChildren(*node.Element);
    std::vector<std::unique_ptr<Node>> next;
    next.reserve(wanted.size());
    // New widgets go on top of what is in the host, and are then put beneath the widgets the model puts above
    // them; when kept children changed places, the host's widgets are stacked again in the model's order.
    bool restack = false;
    std::vector<std::size_t> built;
    std::ptrdiff_t lastKept = -1;
    for (const auto& child : wanted) {
        auto kept = std::find_if(node.Children.begin(), node.Children.end(),
                                 [&](const auto& existing) { return existing && existing->Element == child.get(); });
        if (kept != node.Children.end()) {
            const auto index = kept - node.Children.begin();
            restack = restack || index < lastKept;
            lastKept = index;
            next.push_back(std::move(*kept));
        } else {
            built.push_back(next.size());
            next.push_back(Build(*child, &node, node.Host));
            ShowAsModel(*next.back());
        }
    }
    for (auto& old : node.Children) {
        if (!old)
            continue;
        Forget(*old);
        DropWidgets(*old);
    }
    node.Children = std::move(next);
    if (restack) {
        Node* owner = &node;
        while (!owner->Widget && owner->Parent)
            owner = owner->Parent;
        std::vector<QWidget*> widgets;
        for (const auto& child : owner->Children)
            CollectWidgets(*child, widgets);
        for (auto* widget : widgets)
            widget->raise();
    } else {
        // Last first: each goes beneath later siblings that are in their places already.
        for (auto index = built.rbegin(); index != built.rend(); ++index)
            PlaceBuilt(*node.Children[*index]);
    }
    if (node.ChildrenChanged)
        node.ChildrenChanged();
}

void ScreenWidget::PlaceBuilt(Node& node) {
    QWidget* above = nullptr;
    for (const Node* at = &node; !above && at->Parent; at = at->Parent) {
        const auto& siblings = at->Parent->Children;
        auto self = std::find_if(siblings.begin(), siblings.end(), [&](const auto& child) { return child.get() == at; });
        for (auto later = self == siblings.end() ? self : self + 1; !above && later != siblings.end(); ++later)
            if (*later)
                above = FirstWidget(**later);
        // Past a container with a widget, the widgets lie in another host.
        if (at->Parent->Widget)
            break;
    }
    if (!above)
        return;
    std::vector<QWidget*> widgets;
    CollectWidgets(node, widgets);
    for (auto* widget : widgets)
        widget->stackUnder(above);
}

void ScreenWidget::WantWidget(Node& node) {
    wantWidgets_.push_back(node.Element);
    ScheduleLayout();
}

void ScreenWidget::GiveWidgets() {
    // A container built again may find that one inside it needs a widget too.
    while (!wantWidgets_.empty()) {
        auto wanted = std::move(wantWidgets_);
        wantWidgets_.clear();
        for (const auto* element : wanted) {
            auto* node = Find(element);
            if (!node || node->Widget || !node->Parent || !WantsWidget(*node))
                continue;
            Node& parent = *node->Parent;
            auto at = std::find_if(parent.Children.begin(), parent.Children.end(),
                                   [&](const auto& child) { return child.get() == node; });
            if (at == parent.Children.end())
                continue;
            Forget(*node);
            DropWidgets(*node);
            auto rebuilt = Build(*node->Element, &parent, parent.Host, true);
            ShowAsModel(*rebuilt);
            *at = std::move(rebuilt);
            PlaceBuilt(**at);
        }
    }
}

void ScreenWidget::Forget(Node& node) {
    for (auto& child : node.Children)
        if (child)
            Forget(*child);
    node.Subscriptions.clear();
    if (auto found = nodes_.find(node.Element); found != nodes_.end() && found->second == &node)
        nodes_.erase(found);
}

void ScreenWidget::OnPropertyChanged(Forms::VisualElement* element, std::string_view name) {
    auto* node = Find(element);
    if (!node)
        return;
    if (name == "Bounds") {
        ApplyGeometry(*node);
        return;
    }
    if (name == "SafeAreaInsets" || name == "BindingContext")
        return;
    if (name == "InputTransparent") {
        ApplyInputTransparency(*node, node->Parent && node->Parent->Transparent);
        return;
    }
    if (name == "IsFocused" || name == "ScrollY") {
        if (node->Refresh)
            node->Refresh();
        return;
    }
    if (name == "IsVisible" || name == "IsEnabled") {
        ApplyCommon(*node);
        if (name == "IsVisible")
            ScheduleLayout();
        return;
    }
    if (name == "Content") {
        SyncChildren(*node);
        ScheduleLayout();
        return;
    }
    if (node->Refresh)
        node->Refresh();
    if (!node->Widget && node->NeedsWidget && node->NeedsWidget())
        WantWidget(*node);
    // A page's title and navigation bar show in the navigation page above it.
    if (node->Parent && node->Parent->Refresh && (name == "Title" || name == "HasNavigationBar"))
        node->Parent->Refresh();
    if (!PaintsOnly(name))
        ScheduleLayout();
}

void ScreenWidget::ApplyCommon(Node& node) {
    ForEachWidgetNode(node, [](const Node& shown) {
        const auto [visible, enabled] = ShownAndEnabled(shown);
        if (shown.Widget->isVisibleTo(shown.Widget->parentWidget()) != visible)
            shown.Widget->setVisible(visible);
        if (shown.Widget->isEnabled() != enabled && shown.Widget->testAttribute(Qt::WA_Disabled) == enabled)
            shown.Widget->setEnabled(enabled);
    });
}

void ScreenWidget::ApplyInputTransparency(Node& node, bool inherited) {
    // Qt passes a press through a transparent widget but not through its children; the model lets it through
    // the whole subtree.
    node.Transparent = inherited || node.Element->InputTransparent();
    if (node.Widget)
        node.Widget->setAttribute(Qt::WA_TransparentForMouseEvents, node.Transparent);
    for (auto& child : node.Children)
        ApplyInputTransparency(*child, node.Transparent);
}

void ScreenWidget::ApplyGeometry(Node& node) {
    const auto frame = node.Element->Bounds();
    if (frame.Width < 0 || frame.Height < 0)
        return;
    Node* parent = node.Parent;
    const bool inContainerWithoutWidget = parent && !parent->Widget;
    const QRect rect = inContainerWithoutWidget ? PlaceIn(*parent, frame) : ToRect(frame);
    // Checked again once the layout is done: while it runs, the container may have its new frame already and
    // the child its old one.
    if (inContainerWithoutWidget && !rect.isEmpty() && !parent->Place.contains(rect))
        WantWidget(*parent);
    if (node.Widget) {
        if (node.Widget->geometry() != rect)
            node.Widget->setGeometry(rect);
    } else if (node.Place != rect) {
        node.Place = rect;
        for (auto& child : node.Children)
            if (child)
                ApplyGeometry(*child);
    }
    if (node.FrameChanged)
        node.FrameChanged();
    if (node.Parent && node.Parent->FrameChanged && node.Parent->Host != node.Parent->Widget)
        node.Parent->FrameChanged();
}

void ScreenWidget::mousePressEvent(QMouseEvent* event) {
    // Whatever no widget of its own took is a touch on the page: the model decides what it reaches.
    pressed_ = event->button() == Qt::LeftButton;
    pressedAt_ = event->position();
    event->accept();
}

void ScreenWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_ || event->button() != Qt::LeftButton)
        return;
    pressed_ = false;
    const auto at = event->position();
    // A press that wandered off is a drag, not a tap.
    if (std::hypot(at.x() - pressedAt_.x(), at.y() - pressedAt_.y()) > 10)
        return;
    Sync();
    screen_.Tap(at.x(), at.y());
    event->accept();
}

} // namespace Platform::Desktop
