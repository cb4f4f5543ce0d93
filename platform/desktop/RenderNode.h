#pragma once

#include "platform/forms/Event.h"
#include "platform/forms/VisualElement.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace Platform::Desktop::Detail {

// One shown element and its widget, as the screen widget keeps them: a tree in the element tree's shape.
struct RenderNode {
    Forms::VisualElement* Element = nullptr;
    // The node keeps its element alive while its widget shows it.
    std::shared_ptr<Forms::VisualElement> Keep;
    RenderNode* Parent = nullptr;

    // The element's widget, and the widget its children's widgets go in (the same, or a scroll view's canvas).
    // A container that draws nothing has no widget: its children's widgets go in its parent's host, at its
    // place there (Place), so that a change of one of them does not repaint a stack of empty containers too.
    // It gets a widget when it starts to draw (NeedsWidget) or when a child reaches out of it, which a widget
    // of its own has to cut.
    QWidget* Widget = nullptr;
    QWidget* Host = nullptr;
    bool HoldsChildren = false;
    QRect Place;
    std::function<bool()> NeedsWidget;
    bool OwnWidget = false;
    // Whether touches pass through (the element's or an ancestor's InputTransparent).
    bool Transparent = false;

    std::vector<std::unique_ptr<RenderNode>> Children;
    std::vector<Forms::ScopedSubscription> Subscriptions;

    // What the kind of element needs: its own properties applied to its widget (after any change), its
    // frame or a child's frame changed, its children changed.
    std::function<void()> Refresh;
    std::function<void()> FrameChanged;
    std::function<void()> ChildrenChanged;
};

} // namespace Platform::Desktop::Detail
