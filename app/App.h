#pragma once

#include "platform/forms/Application.h"

// The app's application object: its app-wide resources (four per-platform font families and twelve keyed
// styles), the storage folder it starts opening, and a navigation page with the home hub as its root as the
// main page. The application delegate creates exactly one at launch.
class App : public Platform::Forms::Application {
public:
    App();

protected:
    void OnStart() override {}
    void OnSleep() override {}
    void OnResume() override {}

private:
    void BuildElementTree();
    // Asks for the storage folder by its name, creating it when missing; nobody waits for it.
    static void StartOpeningStorageFolder();
};
