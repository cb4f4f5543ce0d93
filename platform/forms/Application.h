#pragma once

#include "platform/forms/Dialogs.h"
#include "platform/forms/Element.h"
#include "platform/forms/NavigationProxy.h"
#include "platform/forms/PropertiesStore.h"
#include "platform/forms/PropertyDictionary.h"
#include "platform/forms/ResourceDictionary.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/UnhandledErrors.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Platform::Forms {

// The application: its main page, the modal stack above it, the app-wide resources, the persistent property
// dictionary, and the presenter that shows dialogs. The newest application is Application::Current().
//
// While an application exists, an error reported to UnhandledErrors (after the log) shows an information
// alert on the main page.
class Application : public Element {
public:
    Application();
    ~Application() override;

    // The application created last and not yet destroyed, or null. Readable from any thread.
    static Application* Current();

    std::shared_ptr<Page> MainPage() const { return mainPage_; }
    // The new main page appears (and the old one disappears) when the application runs.
    void SetMainPage(std::shared_ptr<Page> page);

    ResourceDictionary& Resources();
    void SetResources(std::shared_ptr<ResourceDictionary> resources);

    // Loaded from the properties store on first use; empty when there is no store or it cannot be read.
    // Usable from any thread (the UI thread writes the login, workers read it).
    PropertyDictionary& Properties();
    // Writes a copy of the dictionary as it is now through the properties store, on a worker; the task
    // completes when it is written. When saves overlap, the last one started is the one that stays.
    Task<> SavePropertiesAsync();

    // The process-wide store of the property dictionary (the storage layer installs it at start-up).
    static void SetPropertiesStore(std::shared_ptr<IPropertiesStore> store);
    static std::shared_ptr<IPropertiesStore> PropertiesStore();

    // Bottom first.
    std::vector<std::shared_ptr<Page>> ModalStack() const { return modalStack_; }
    // The page the user sees: the top modal page or the main page, down to the current page of a navigation
    // page. Null without a main page.
    std::shared_ptr<Page> VisiblePage() const;

    // The platform's life-cycle calls. SendStart runs OnStart, then shows the main page (it appears).
    void SendStart();
    void SendSleep();
    void SendResume();
    bool IsRunning() const { return running_; }

    // The presenter set on this application, else the default one, else a DialogQueue.
    IDialogPresenter& DialogPresenter();
    void SetDialogPresenter(std::shared_ptr<IDialogPresenter> presenter);
    // What applications show their dialogs with unless they are given a presenter: the renderer installs its
    // real dialogs before the application exists, so that a dialog of the first page is seen. Null: none.
    static void SetDefaultDialogPresenter(std::shared_ptr<IDialogPresenter> presenter);

    // Raised when the modal stack changes (before the pages' Appearing and Disappearing).
    Event<NavigationEventArgs> ModalPushed;
    Event<NavigationEventArgs> ModalPopped;

    std::vector<std::shared_ptr<Element>> LogicalChildren() const override;

protected:
    virtual void OnStart() {}
    virtual void OnSleep() {}
    virtual void OnResume() {}

private:
    friend class NavigationProxy;

    Task<> PushModal(std::shared_ptr<Page> page, bool animated);
    Task<std::shared_ptr<Page>> PopModal(bool animated);
    std::shared_ptr<Page> TopPage() const;
    // Whether the application is on screen when a navigation step runs.
    std::function<bool()> IsShown();

    struct SaveState;

    std::shared_ptr<Page> mainPage_;
    std::vector<std::shared_ptr<Page>> modalStack_;
    std::shared_ptr<ResourceDictionary> resources_;
    PropertyDictionary properties_;
    std::once_flag propertiesLoaded_;
    std::shared_ptr<SaveState> saveState_;
    std::shared_ptr<IDialogPresenter> presenter_;
    UnhandledErrors::Handler previousErrorHandler_;
    Application* previousCurrent_ = nullptr;
    bool running_ = false;
};

} // namespace Platform::Forms
