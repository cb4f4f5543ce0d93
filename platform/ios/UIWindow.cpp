/*
 * Makes a window the key window of the running application, which must therefore be registered
 * first.
 */
#include "platform/ios/UIWindow.h"

#include "platform/ios/UIApplication.h"
#include "platform/ios/UIDevice.h"

#include <stdexcept>

namespace Platform::iOS {

void UIWindow::MakeKeyAndVisible() {
    auto application = UIApplication::SharedApplication();
    if (!application)
        throw std::logic_error("MakeKeyAndVisible needs a running application");
    visible_ = true;
    // Needs a window already owned by a std::shared_ptr; otherwise shared_from_this throws
    // std::bad_weak_ptr.
    application->SetKeyWindow(shared_from_this());
}

UIEdgeInsets UIWindow::SafeAreaInsets() const {
    return UIDevice::CurrentDevice().SafeAreaInsets();
}

} // namespace Platform::iOS
