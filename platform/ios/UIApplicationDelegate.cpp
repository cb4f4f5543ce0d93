/*
 * Supplies what a delegate inherits when it overrides nothing: launching reports success and
 * closing does nothing.
 */
#include "platform/ios/UIApplicationDelegate.h"

namespace Platform::iOS {

bool UIApplicationDelegate::FinishedLaunching(UIApplication&, const NSDictionary&) {
    return true;
}

UIInterfaceOrientationMask UIApplicationDelegate::GetSupportedInterfaceOrientations(UIApplication&, UIWindow*) {
    return UIInterfaceOrientationMask::AllButUpsideDown;
}

void UIApplicationDelegate::WillTerminate(UIApplication&) {}

} // namespace Platform::iOS
