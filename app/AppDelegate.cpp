#include "app/AppDelegate.h"

#include "app/App.h"
#include "app/ImageScaler.h"
#include "app/OrientationService.h"
#include "app/Texts.h"
#include "services/HttpClientProvider.h"

#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/forms/DependencyService.h"
#include "platform/forms/Init.h"
#include "platform/ios/UIApplication.h"
#include "platform/media/MediaPicker.h"

#include <stdexcept>

using Platform::Forms::DependencyService;
using Platform::Forms::Page;
using Platform::iOS::UIInterfaceOrientationMask;

namespace {

std::function<void()>& ComponentInitialisation() {
    static std::function<void()> initialise;
    return initialise;
}

AppDelegate::RootPageFactory& InstalledRootPageFactory() {
    static AppDelegate::RootPageFactory factory;
    return factory;
}

} // namespace

void AppDelegate::Register() {
    Platform::iOS::UIApplication::RegisterDelegateClass<AppDelegate>(ClassName);
}

void AppDelegate::SetComponentInitialisation(std::function<void()> initialise) {
    ComponentInitialisation() = std::move(initialise);
}

void AppDelegate::SetRootPageFactory(RootPageFactory factory) { InstalledRootPageFactory() = std::move(factory); }

bool AppDelegate::FinishedLaunching(Platform::iOS::UIApplication& application,
                                    const Platform::iOS::NSDictionary& launchOptions) {
    // 1. One registration per service that the app looks up in the dependency service; every look-up asks for
    //    the global instance.
    DependencyService::Register<IImageScaler, ImageScaler>();
    DependencyService::Register<IOrientationService, OrientationService>();
    DependencyService::Register<HttpClientProvider>();
    DependencyService::Register<Platform::Media::IMediaPicker, Platform::Media::MediaPicker>();

    // 2. What needs an initialisation before the application object exists: the UI framework, then the app's
    //    own components (the reusable views' markup registration, which needs the framework's types).
    Platform::Forms::Init();
    if (const auto& initialise = ComponentInitialisation())
        initialise();

    // 3. The application object with the root page, which the base class then shows.
    const auto& rootPage = InstalledRootPageFactory();
    if (!rootPage)
        throw std::logic_error("no root page factory is installed (AppDelegate::SetRootPageFactory)");
    app_ = std::make_shared<App>(rootPage);
    LoadApplication(app_);

    // 4. The base class creates and shows the window.
    return FormsApplicationDelegate::FinishedLaunching(application, launchOptions);
}

UIInterfaceOrientationMask AppDelegate::GetSupportedInterfaceOrientations(Platform::iOS::UIApplication&,
                                                                          Platform::iOS::UIWindow*) {
    if (!app_ || !app_->MainPage())
        return UIInterfaceOrientationMask::Portrait;
    auto page = GetVisiblePage(app_->MainPage());
    if (!page)
        return UIInterfaceOrientationMask::Portrait;
    const auto typeName = page->ToString();
    if (Platform::Text::AsciiLower(typeName).find(Texts::LandscapePageWord) == std::string::npos)
        return UIInterfaceOrientationMask::Portrait;
    Platform::Log::WriteLine(typeName);
    return UIInterfaceOrientationMask::Landscape;
}

std::shared_ptr<Page> AppDelegate::GetVisiblePage(std::shared_ptr<Page> page) {
    auto result = page;
    if (!page)
        return result;
    try {
        // All pages of one stack share its navigation, so the walk from the top page finds that page again as
        // the last entry and stops there.
        auto& navigation = page->Navigation();
        auto next = [&page](const std::vector<std::shared_ptr<Page>>& stack) -> std::shared_ptr<Page> {
            const auto& top = stack.back();
            return top == page ? nullptr : top;
        };
        const auto modal = navigation.ModalStack();
        if (!modal.empty()) {
            if (auto top = next(modal))
                if (auto visible = GetVisiblePage(top))
                    result = visible;
            return result;
        }
        const auto stack = navigation.NavigationStack();
        if (!stack.empty()) {
            if (auto top = next(stack))
                if (auto visible = GetVisiblePage(top))
                    result = visible;
        }
    } catch (...) {
        Platform::Log::WriteLine(std::current_exception());
    }
    return result;
}
