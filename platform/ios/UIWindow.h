#pragma once

#include "platform/ios/UIEdgeInsets.h"

#include <memory>

namespace Platform::iOS {

// The screen-filling window an application shows its interface in.
class UIWindow : public std::enable_shared_from_this<UIWindow> {
public:
    UIWindow() = default;
    virtual ~UIWindow() = default;

    // Makes this the running application's key window and shows it.
    void MakeKeyAndVisible();
    [[nodiscard]] bool IsVisible() const { return visible_; }

    // The device's safe-area insets: the window fills the screen.
    [[nodiscard]] UIEdgeInsets SafeAreaInsets() const;

private:
    bool visible_ = false;
};

} // namespace Platform::iOS
