#include "app/Program.h"

#include "app/AppDelegate.h"

#include "platform/ios/UIApplication.h"

#include <optional>

int Program::Main(std::vector<std::string> args) {
    AppDelegate::Register();
    return Platform::iOS::UIApplication::Main(std::move(args), std::nullopt, AppDelegate::ClassName);
}
