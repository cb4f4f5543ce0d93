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
        if (!node.Widget->isVisibleTo(this))
            return;
        visit(*node.Element, *node.Widget);
        for (const auto& child : node.Children)
            if (child)
                walk(*child);
    };
    if (root_)
        walk(*root_);
}

std::vector<QRectF> ScreenWidget::DeviceMarks() const { return static_cast<DeviceOverlay*>(deviceOverlay_)->Marks(); }

std::unique_ptr<Detail::RenderNode> ScreenWidget::Build(Forms::VisualElement& element, Node* parent, QWidget* host) {
    auto node = std::make_unique<Node>();
    node->Element = &element;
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
    // New widgets go on top of their siblings; when that is not where the model puts them, or kept children
    // changed places, the siblings are stacked again in the model's order.
    bool restack = false;
    bool builtOne = false;
    std::ptrdiff_t lastKept = -1;
    for (const auto& child : wanted) {
        auto kept = std::find_if(node.Children.begin(), node.Children.end(),
                                 [&](const auto& existing) { return existing && existing->Element == child.get(); });
        if (kept != node.Children.end()) {
            const auto index = kept - node.Children.begin();
            restack = restack || builtOne || index < lastKept;
            lastKept = index;
            next.push_back(std::move(*kept));
        } else {
            next.push_back(Build(*child, &node, node.Host));
            next.back()->Widget->setVisible(child->IsVisible());
            builtOne = true;
        }
    }
    for (auto& old : node.Children) {
        if (!old)
            continue;
        Forget(*old);
        old->Widget->hide();
        old->Widget->deleteLater();
    }
    node.Children = std::move(next);
    if (restack)
        for (const auto& child : node.Children)
            child->Widget->raise();
    if (node.ChildrenChanged)
        node.ChildrenChanged();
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
    // A page's title and navigation bar show in the navigation page above it.
    if (node->Parent && node->Parent->Refresh && (name == "Title" || name == "HasNavigationBar"))
        node->Parent->Refresh();
    if (!PaintsOnly(name))
        ScheduleLayout();
}

void ScreenWidget::ApplyCommon(Node& node) {
    const bool visible = node.Element->IsVisible();
    if (node.Widget->isVisibleTo(node.Widget->parentWidget()) != visible)
        node.Widget->setVisible(visible);
    const bool enabled = node.Element->IsEnabled();
    if (node.Widget->isEnabled() != enabled && node.Widget->testAttribute(Qt::WA_Disabled) == enabled)
        node.Widget->setEnabled(enabled);
}

void ScreenWidget::ApplyInputTransparency(Node& node, bool inherited) {
    // Qt passes a press through a transparent widget but not through its children; the model lets it through
    // the whole subtree.
    node.Transparent = inherited || node.Element->InputTransparent();
    node.Widget->setAttribute(Qt::WA_TransparentForMouseEvents, node.Transparent);
    for (auto& child : node.Children)
        ApplyInputTransparency(*child, node.Transparent);
}

void ScreenWidget::ApplyGeometry(Node& node) {
    const auto frame = node.Element->Bounds();
    if (frame.Width < 0 || frame.Height < 0)
        return;
    const QRect rect = ToRect(frame);
    if (node.Widget->geometry() != rect)
        node.Widget->setGeometry(rect);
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
