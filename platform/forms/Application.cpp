#include "platform/forms/Application.h"

#include "platform/core/Log.h"
#include "platform/forms/Device.h"
#include "platform/forms/DialogQueue.h"
#include "platform/forms/MemberRegistry.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/Page.h"
#include "platform/forms/TextParsing.h"
#include "platform/tasks/Dispatcher.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace Platform::Forms {
namespace {

// The platform's own texts of the alert that shows an unhandled error.
constexpr const char* UnhandledErrorTitle = "Error";
constexpr const char* UnhandledErrorButton = "OK";

std::atomic<Application*> current{nullptr};

std::mutex& StoreMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<IPropertiesStore>& Store() {
    static std::shared_ptr<IPropertiesStore> store;
    return store;
}

std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void ShowUnhandledError(std::exception_ptr error) {
    auto dispatcher = Dispatcher::Main();
    if (!dispatcher || !error)
        return;
    dispatcher->Post([message = Describe(error)] {
        auto* application = Application::Current();
        if (!application)
            return;
        if (auto page = application->MainPage())
            (void)page->DisplayAlert(UnhandledErrorTitle, message, UnhandledErrorButton);
    });
}

} // namespace

std::string ToText(const PropertyValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, double>)
                return TextParsing::FormatDouble(v);
            else
                return std::to_string(v);
        },
        value);
}

// NOTE: saves run on workers; the mutex makes them one at a time, and the sequence numbers keep an older
// copy from overwriting a newer one that a later save already wrote.
struct Application::SaveState {
    std::mutex mutex;
    std::uint64_t started = 0;
    std::uint64_t written = 0;
};

Application::Application() : saveState_(std::make_shared<SaveState>()) {
    previousCurrent_ = current.exchange(this);
    SetIsNameScope(true);
    previousErrorHandler_ = UnhandledErrors::SetHandler(ShowUnhandledError);
}

Application::~Application() {
    Application* self = this;
    if (current.compare_exchange_strong(self, previousCurrent_))
        UnhandledErrors::SetHandler(previousErrorHandler_);
}

Application* Application::Current() { return current.load(); }

void Application::SetMainPage(std::shared_ptr<Page> page) {
    if (page == mainPage_)
        return;
    if (page && page->Parent())
        throw std::logic_error("MainPage: " + page->ToString() + " already belongs to " + page->Parent()->ToString());
    auto old = mainPage_;
    if (old) {
        if (running_)
            old->SendDisappearing();
        ReleaseChild(*old);
    }
    mainPage_ = std::move(page);
    if (mainPage_) {
        AdoptChild(*mainPage_);
        if (running_ && modalStack_.empty())
            mainPage_->SendAppearing();
    }
    OnPropertyChanged("MainPage");
}

ResourceDictionary& Application::Resources() {
    if (!resources_)
        resources_ = std::make_shared<ResourceDictionary>();
    return *resources_;
}

void Application::SetResources(std::shared_ptr<ResourceDictionary> resources) {
    resources_ = std::move(resources);
    OnPropertyChanged("Resources");
}

void Application::SetPropertiesStore(std::shared_ptr<IPropertiesStore> store) {
    std::lock_guard lock(StoreMutex());
    Store() = std::move(store);
}

std::shared_ptr<IPropertiesStore> Application::PropertiesStore() {
    std::lock_guard lock(StoreMutex());
    return Store();
}

PropertyDictionary& Application::Properties() {
    std::call_once(propertiesLoaded_, [this] {
        auto store = PropertiesStore();
        if (!store)
            return;
        try {
            properties_.Replace(store->Load());
        } catch (const std::exception& error) {
            // The platform starts with an empty dictionary when the stored one cannot be read.
            Log::WriteLine("Application properties could not be loaded:");
            Log::WriteLine(error);
        }
    });
    return properties_;
}

Task<> Application::SavePropertiesAsync() {
    auto store = PropertiesStore();
    if (!store)
        return Task<>::CompletedTask();
    PropertyMap snapshot = Properties().Snapshot();
    auto state = saveState_;
    std::uint64_t sequence = 0;
    {
        std::lock_guard lock(state->mutex);
        sequence = ++state->started;
    }
    return Task<>::Run([store, state, sequence, snapshot = std::move(snapshot)] {
        std::lock_guard lock(state->mutex);
        if (sequence < state->written)
            return;
        store->Save(snapshot);
        state->written = sequence;
    });
}

std::shared_ptr<Page> Application::TopPage() const {
    if (!modalStack_.empty())
        return modalStack_.back();
    return mainPage_;
}

std::shared_ptr<Page> Application::VisiblePage() const {
    auto page = TopPage();
    while (auto* navigation = dynamic_cast<NavigationPage*>(page.get())) {
        auto current = navigation->CurrentPage();
        if (!current)
            break;
        page = std::move(current);
    }
    return page;
}

Task<> Application::PushModal(std::shared_ptr<Page> page, bool animated) {
    if (!page)
        throw std::invalid_argument("PushModalAsync: a null page");
    if (page->Parent())
        throw std::logic_error("PushModalAsync: " + page->ToString() + " already belongs to " +
                               page->Parent()->ToString());
    auto covered = TopPage();
    modalStack_.push_back(page);
    AdoptChild(*page);
    ModalPushed.Raise(*this, NavigationEventArgs(page, animated));

    return Detail::ShowPushed(IsShown(), std::move(covered), std::move(page));
}

Task<std::shared_ptr<Page>> Application::PopModal(bool animated) {
    if (modalStack_.empty())
        throw std::logic_error("PopModalAsync: the modal stack is empty");
    auto removed = modalStack_.back();
    modalStack_.pop_back();
    ReleaseChild(*removed);
    auto uncovered = TopPage();
    ModalPopped.Raise(*this, NavigationEventArgs(removed, animated));

    return Detail::ShowPopped(IsShown(), std::move(removed), std::move(uncovered));
}

std::function<bool()> Application::IsShown() {
    std::weak_ptr<BindableObject> self = weak_from_this();
    return [self] {
        auto application = std::static_pointer_cast<Application>(self.lock());
        return application && application->IsRunning();
    };
}

void Application::SendStart() {
    OnStart();
    running_ = true;
    if (auto page = TopPage())
        page->SendAppearing();
}

void Application::SendSleep() { OnSleep(); }

void Application::SendResume() { OnResume(); }

namespace {

std::mutex& DefaultPresenterMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<IDialogPresenter>& DefaultPresenter() {
    static std::shared_ptr<IDialogPresenter> presenter;
    return presenter;
}

} // namespace

IDialogPresenter& Application::DialogPresenter() {
    if (!presenter_) {
        std::lock_guard lock(DefaultPresenterMutex());
        presenter_ = DefaultPresenter();
    }
    if (!presenter_)
        presenter_ = std::make_shared<DialogQueue>();
    return *presenter_;
}

void Application::SetDefaultDialogPresenter(std::shared_ptr<IDialogPresenter> presenter) {
    std::lock_guard lock(DefaultPresenterMutex());
    DefaultPresenter() = std::move(presenter);
}

void Application::SetDialogPresenter(std::shared_ptr<IDialogPresenter> presenter) { presenter_ = std::move(presenter); }

std::vector<std::shared_ptr<Element>> Application::LogicalChildren() const {
    std::vector<std::shared_ptr<Element>> children;
    if (mainPage_)
        children.push_back(mainPage_);
    children.insert(children.end(), modalStack_.begin(), modalStack_.end());
    return children;
}

FORMS_DEFINE_EVENT(Application, ModalPushed)
FORMS_DEFINE_EVENT(Application, ModalPopped)

} // namespace Platform::Forms
