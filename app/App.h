#pragma once

#include "platform/forms/Application.h"
#include "platform/forms/Page.h"

#include <functional>
#include <memory>

// The app's application object: its app-wide resources (four per-platform font families and twelve keyed
// styles), the storage folder it starts opening, and a navigation page with the root page (the home hub, from
// the screens library's root-page factory) as the main page. The application delegate creates exactly one at
// launch.
class App : public Platform::Forms::Application {
public:
    // The root page is made once the app-wide resources exist: the page's tree takes its styles from them.
    using RootPageFactory = std::function<std::shared_ptr<Platform::Forms::Page>()>;
    explicit App(const RootPageFactory& createRootPage);

protected:
    void OnStart() override {}
    void OnSleep() override {}
    void OnResume() override {}

private:
    void BuildElementTree();
    // Asks for the storage folder by its name, creating it when missing; nobody waits for it.
    static void StartOpeningStorageFolder();
};
