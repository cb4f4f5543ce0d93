/*
 * Checks work shared between worker threads and the UI thread, which here is the test's own thread
 * driving the loop through TestDriver. Workers build elements and hand them over with
 * BeginInvokeOnMainThread. The application's properties are read on workers while the UI thread
 * writes them, and are saved through a store. An error that escapes a fire-and-forget coroutine
 * ends as an alert. What is posted to the UI thread needs the test to drive the loop, so tests
 * wait with RunUntil before they read results.
 */
#include "NavigationFixtures.h"

#include "platform/forms/ContentView.h"
#include "platform/forms/Device.h"
#include "platform/forms/Label.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/Style.h"
#include "platform/forms/TestDriver.h"
#include "platform/tasks/FireAndForget.h"
#include "platform/tasks/Task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace Platform::Forms {
namespace {

using Testing::TestApplication;

// A row view of the shape the overview builds on a worker: bindings to its own property, a style from the
// application's resources.
class RowView : public ContentView {
public:
    // The function-local static is created exactly once, even when several threads reach it first
    // at the same time.
    static const BindableProperty& CaptionProperty() {
        static const auto property = BindableProperty::Create<std::string>("Caption", "RowView", std::string());
        return *property;
    }
    std::shared_ptr<Label> CaptionLabel = std::make_shared<Label>();

    RowView() {
        // The row is its own binding source for Caption. Inside a constructor no shared_ptr owns
        // the object yet, so the context is an ObjectRef to it.
        SetBindingContext(ObjectRef(*this));
        CaptionLabel->SetBinding(Label::TextProperty(), Binding("Caption"));
        // A row can be built only while a current application has LineStyle in its resources; the
        // lookup throws for a missing key.
        CaptionLabel->SetStyle(Application::Current()->Resources()["LineStyle"].Get<std::shared_ptr<Forms::Style>>());
        SetContent(CaptionLabel);
    }
    // Lets Caption be found by its name; other names go to the base class, so the inherited
    // properties stay reachable.
    const BindableProperty* FindProperty(std::string_view name) const override {
        if (name == CaptionProperty().Name())
            return &CaptionProperty();
        return ContentView::FindProperty(name);
    }
};

class RowsPage : public ContentPage {
public:
    std::shared_ptr<StackLayout> Rows = std::make_shared<StackLayout>();
    RowsPage() { SetContent(Rows); }
};

class StylingApplication : public TestApplication {
public:
    // The base constructor sets the page before the resource exists. That works because the rows
    // that look up LineStyle are built later.
    explicit StylingApplication(std::shared_ptr<Page> page) : TestApplication(std::move(page)) {
        auto style = Style::For<Label>("Label");
        style->Add(Label::TextColorProperty(), Color::FromHex("#011D49"));
        Resources().Add("LineStyle", style);
    }
};

TEST(WorkerThreadTest, ElementsBuiltOnAWorkerAreAddedOnTheUiThread) {
    TestDriver driver;
    auto page = std::make_shared<RowsPage>();
    driver.Start<StylingApplication>(std::make_shared<NavigationPage>(page));

    // The worker touches only rows that nothing else holds yet; the shared Children collection is
    // changed just in the posted lambda. Both lambdas hold shared_ptr copies, which keep each row
    // alive until it is added.
    auto load = Task<>::Run([rows = page->Rows] {
        for (int i = 0; i < 20; ++i) {
            auto row = std::make_shared<RowView>();
            row->SetValue(RowView::CaptionProperty(), "row " + std::to_string(i));
            Device::BeginInvokeOnMainThread([rows, row] { rows->Children().Add(row); });
        }
    });
    // The worker can finish while its last posts are still waiting, so the task and the count are
    // both checked.
    ASSERT_TRUE(driver.RunUntil([&] { return load.IsCompleted() && page->Rows->Children().Count() == 20; }));
    load.Result();
    auto last = std::static_pointer_cast<RowView>(page->Rows->Children()[19]);
    EXPECT_EQ(last->CaptionLabel->Text(), "row 19") << "rows arrive in posting order";
    EXPECT_EQ(last->CaptionLabel->TextColor(), Color::FromRgb(1, 29, 73));
    // The binding was made on the worker and must still follow a change made on the UI thread.
    last->SetValue(RowView::CaptionProperty(), "changed");
    EXPECT_EQ(last->CaptionLabel->Text(), "changed");
}

// The mutex guards the map and both counters, since a load or save may run on another thread than
// the one that checks them. Load returns a copy, so the caller reads its result without the lock.
class MemoryStore : public IPropertiesStore {
public:
    PropertyMap Load() override {
        std::lock_guard lock(mutex);
        ++loads;
        return saved;
    }
    void Save(const PropertyMap& properties) override {
        std::lock_guard lock(mutex);
        saved = properties;
        ++saves;
    }
    std::mutex mutex;
    PropertyMap saved;
    int loads = 0;
    int saves = 0;
};

// The flag is taken by value, so the coroutine shares ownership of it across the wait.
// FireAndForget gives the caller nothing to wait for; the test watches the flag instead, which is
// set after the save has completed.
FireAndForget SaveLogin(std::shared_ptr<std::atomic<bool>> done) {
    auto& properties = Application::Current()->Properties();
    properties["LoginToken"] = std::string("token");
    properties["Attempts"] = std::int64_t{3};
    co_await Application::Current()->SavePropertiesAsync();
    done->store(true);
}

// Server access reads the login token on workers while the login and logout screens write the dictionary on
// the UI thread (run under ThreadSanitizer).
TEST(WorkerThreadTest, PropertiesAreReadOnWorkersWhileTheUiThreadWritesThem) {
    TestDriver driver;
    auto application = driver.Start<TestApplication>(std::make_shared<ContentPage>());
    // The workers capture these two by reference, so they must be finished before the function
    // ends; the Wait calls below see to that.
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::vector<Task<>> workers;
    for (int i = 0; i < 3; ++i) {
        workers.push_back(Task<>::Run([&] {
            while (!done.load()) {
                // The key may be missing at any moment because the UI thread keeps clearing the
                // dictionary. When it is found, its value must be whole.
                if (auto token = Application::Current()->Properties().TryGetValue("LoginToken")) {
                    EXPECT_EQ(ToText(*token), "token");
                }
                (void)Application::Current()->Properties().Snapshot();
                reads.fetch_add(1);
            }
        }));
    }
    // Runs at least 500 rounds, and longer until the workers have made 100 reads, so writes and
    // reads overlap even if the workers start late.
    for (int round = 0; round < 500 || reads.load() < 100; ++round) {
        auto& properties = application->Properties();
        properties["LoginToken"] = std::string("token");
        properties["User"] = std::string("Ada");
        properties.clear();
    }
    done.store(true);
    for (auto& worker : workers)
        worker.Wait();

    // Read through operator[] like a map's entry; a missing key is an error instead of a new entry.
    auto& properties = application->Properties();
    properties["Attempts"] = std::int64_t{3};
    // The conversion to PropertyValue is what reads the entry; the result of operator[] can also
    // be assigned to, as above.
    EXPECT_EQ(PropertyValue(properties["Attempts"]), PropertyValue(std::int64_t{3}));
    EXPECT_THROW((void)PropertyValue(properties["Missing"]), std::out_of_range);
    EXPECT_FALSE(properties.contains("Missing"));
    // The loop's last step was clear(), so Attempts is the only entry.
    EXPECT_EQ(properties, (PropertyMap{{"Attempts", std::int64_t{3}}}));
}

TEST(WorkerThreadTest, PropertiesLoadOnFirstUseAndSaveThroughTheStore) {
    auto store = std::make_shared<MemoryStore>();
    store->saved["User"] = std::string("Ada");
    // Set before the driver starts, because the application loads from the store on first use.
    Application::SetPropertiesStore(store);
    {
        TestDriver driver;
        auto application = driver.Start<TestApplication>(std::make_shared<ContentPage>());
        EXPECT_EQ(ToText(application->Properties().at("User")), "Ada");
        auto done = std::make_shared<std::atomic<bool>>(false);
        SaveLogin(done);
        ASSERT_TRUE(driver.RunUntil([&] { return done->load(); }));
        // Declared after driver, so the lock is released before the driver is destroyed at the end
        // of the block.
        std::lock_guard lock(store->mutex);
        // Both the test and SaveLogin go through Properties(), but the store is loaded once.
        EXPECT_EQ(store->loads, 1);
        EXPECT_EQ(store->saves, 1);
        EXPECT_EQ(ToText(store->saved.at("LoginToken")), "token");
        EXPECT_EQ(ToText(store->saved.at("Attempts")), "3");
        // The save hands over the whole dictionary, so the loaded entry survives beside the two
        // new ones.
        EXPECT_EQ(ToText(store->saved.at("User")), "Ada");
    }
    // The store is static state and would otherwise carry over to later tests.
    Application::SetPropertiesStore(nullptr);
}

FireAndForget FailOnWorker() {
    co_await Task<>::Run([] {});
    // The caller has no task to await, so the exception can leave only through FireAndForget,
    // which has to bring it to the UI thread.
    throw std::runtime_error("worker failed");
}

TEST(WorkerThreadTest, ErrorOnAWorkerShowsAnAlertOnTheUiThread) {
    TestDriver driver;
    auto page = std::make_shared<ContentPage>();
    driver.Start<TestApplication>(page);
    FailOnWorker();
    // Fatal, because Pending() is dereferenced next.
    ASSERT_TRUE(driver.RunUntil([&] { return driver.Dialogs().PendingCount() == 1; }));
    EXPECT_EQ(driver.Dialogs().Pending()->Message, "worker failed");
    EXPECT_EQ(driver.Dialogs().Pending()->Page, page);
}

} // namespace
} // namespace Platform::Forms
