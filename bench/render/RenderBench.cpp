// render_bench: what the desktop renderer costs next to the same widgets built directly in Qt Widgets.
//
// Three screens, each built and laid out, then painted for the first time, on Qt's off-screen platform:
//   - the item detail with 20 detail cards (three lines each) under the page header, in a scroll view;
//   - the item list with 100 rows and with 1,000 rows (the item summary view), in a scroll view.
// Ours: the element tree from the app's views, shown by the renderer (layout engine, one widget per
// element). The peer: a QVBoxLayout of QLabels and QPushButtons with the same texts, in a QScrollArea.
// Every round runs each side once, in turned order, and the ratios are taken round by round
// (bench/common/PairedRuns.h); the figures are the UI thread's CPU time, which load from other programs on a
// shared machine does not stretch. Targets, by the median ratio: the item detail at most 1.5x the peer's time
// together; each item list at most 1.0x, both for building and laying out and for all of it together.
//
// Usage: render_bench [rounds].
//
// Then one label's text changes on the shown detail screen: which widgets repaint, and what area. Targets:
// the area of that label's frame only, and no more widgets repainted than the peer repaints.

#include "app/App.h"
#include "bench/common/PairedRuns.h"
#include "contracts/kvar/ItemRecord.h"
#include "contracts/kvar/KvarRecord04.h"
#include "platform/core/Culture.h"
#include "platform/desktop/DesktopRun.h"
#include "platform/desktop/Fonts.h"
#include "platform/desktop/ScreenWidget.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/Grid.h"
#include "platform/forms/GridDefinitions.h"
#include "platform/forms/Init.h"
#include "platform/forms/Label.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/ScrollView.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/TestDriver.h"
#include "platform/forms/layout/TextMeasurer.h"
#include "platform/storage/StateDatabase.h"
#include "platform/storage/TemporaryDataDirectory.h"
#include "views/DetailCardView.h"
#include "views/DetailGridView.h"
#include "views/PageHeaderView.h"
#include "views/ViewTypes.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Platform::Forms;

namespace {

constexpr int DefaultRounds = 15;
constexpr int Cards = 20;
constexpr int ListRows = 100;
constexpr int LongListRows = 1000;
constexpr Bench::Target DetailTarget{Bench::Target::Bound::AtMost, 1.5};
constexpr Bench::Target ListTarget{Bench::Target::Bound::AtMost, 1.0};

// Milliseconds of CPU time this thread has used.
double ThreadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// ---- Records ---------------------------------------------------------------------------------------------

std::shared_ptr<KVAR::ApiModels::ItemRecord> DetailItem() {
    auto item = std::make_shared<KVAR::ApiModels::ItemRecord>();
    item->Id = 4711;
    item->Name = "Pump station north";
    item->Entries.emplace();
    for (int i = 0; i < Cards; ++i) {
        KVAR::ApiModels::KvarRecord04 entry;
        entry.Id = i + 1;
        entry.Status = i % 3 == 0 ? "open" : "done";
        entry.Date = Platform::DateTime(2024, 3, 1 + i % 28);
        entry.Reference = "REF-" + std::to_string(1000 + i);
        entry.Name = "Entry " + std::to_string(i + 1);
        entry.Category = "Maintenance";
        entry.Unit = "pcs";
        entry.Description = "Check the valves and the pressure gauge of line " + std::to_string(i + 1);
        entry.Address = "Harbour road " + std::to_string(10 + i);
        entry.Note = "Bring the long ladder";
        entry.Lines.emplace();
        for (int line = 0; line < 3; ++line)
            entry.Lines->push_back({Platform::Decimal::Parse(std::to_string(line + 1) + ".50"),
                                    "Line " + std::to_string(line + 1), "checked"});
        item->Entries->push_back(entry);
    }
    return item;
}

std::vector<std::shared_ptr<KVAR::ApiModels::ItemRecord>> ListItems(int rows) {
    std::vector<std::shared_ptr<KVAR::ApiModels::ItemRecord>> items;
    for (int i = 0; i < rows; ++i) {
        auto item = std::make_shared<KVAR::ApiModels::ItemRecord>();
        item->Id = i + 1;
        item->Number = "N-" + std::to_string(20000 + i);
        item->Name = "Item number " + std::to_string(i + 1) + " of the list";
        item->Location = "Depot " + std::to_string(1 + i % 7);
        item->CreatedAt = Platform::DateTime(2024, 1 + i % 12, 1 + i % 28);
        items.push_back(item);
    }
    return items;
}

// ---- Ours: element trees from the app's views ------------------------------------------------------------

std::shared_ptr<ContentPage> PageWith(const std::string& title, const std::shared_ptr<StackLayout>& rows) {
    auto page = std::make_shared<ContentPage>();
    NavigationPage::SetHasNavigationBar(*page, false);
    auto grid = std::make_shared<Grid>();
    grid->SetRowSpacing(0);
    grid->SetBackgroundColor(Color::White());
    grid->RowDefinitions().Add(std::make_shared<RowDefinition>(GridLength::Auto()));
    grid->RowDefinitions().Add(std::make_shared<RowDefinition>(GridLength::Star()));
    auto header = std::make_shared<PageHeaderView>();
    header->SetTitle(title);
    grid->Add(header, 0, 0);
    auto scroll = std::make_shared<ScrollView>();
    scroll->SetContent(rows);
    grid->Add(scroll, 0, 1);
    page->SetContent(grid);
    return page;
}

std::shared_ptr<ContentPage> DetailPage(const std::shared_ptr<KVAR::ApiModels::ItemRecord>& item) {
    auto rows = std::make_shared<StackLayout>();
    rows->SetSpacing(0);
    for (const auto& entry : *item->Entries) {
        auto card = std::make_shared<DetailCardView>();
        card->SetParentRecord(item);
        card->SetItem(std::make_shared<KVAR::ApiModels::KvarRecord04>(entry));
        card->SetCardColor(entry.Status == "open" ? Color::FromHex("#FFF4D6") : Color::FromHex("#E3F2E1"));
        rows->Children().Add(card);
    }
    return PageWith("Item 4711", rows);
}

std::shared_ptr<ContentPage> ListPage(const std::vector<std::shared_ptr<KVAR::ApiModels::ItemRecord>>& items) {
    auto rows = std::make_shared<StackLayout>();
    rows->SetSpacing(0);
    for (const auto& item : items) {
        auto row = std::make_shared<DetailGridView>();
        row->SetItem(item);
        rows->Children().Add(row);
    }
    return PageWith("Items", rows);
}

// ---- The peer: the same texts as plain Qt widgets --------------------------------------------------------

QWidget* PeerPage(const QString& title, const std::function<void(QVBoxLayout&, QWidget&)>& fill) {
    auto* page = new QWidget;
    page->setFixedSize(390, 844);
    page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QWidget(page);
    auto* headerLayout = new QHBoxLayout(header);
    auto* logo = new QLabel(header);
    logo->setPixmap(QPixmap(40, 40));
    headerLayout->addWidget(logo);
    headerLayout->addWidget(new QLabel(title, header), 1);
    layout->addWidget(header);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    fill(*rows, *content);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
    return page;
}

QString Text(const std::optional<std::string>& text) { return QString::fromStdString(text.value_or("")); }

QWidget* PeerDetail(const std::shared_ptr<KVAR::ApiModels::ItemRecord>& item) {
    return PeerPage("Item 4711", [&](QVBoxLayout& rows, QWidget& content) {
        for (const auto& entry : *item->Entries) {
            auto* card = new QFrame(&content);
            card->setAutoFillBackground(true);
            QPalette palette = card->palette();
            palette.setColor(QPalette::Window, entry.Status == "open" ? QColor("#FFF4D6") : QColor("#E3F2E1"));
            card->setPalette(palette);
            auto* layout = new QVBoxLayout(card);
            for (const auto* text : {&entry.Reference, &entry.Status, &entry.Category, &entry.Unit, &entry.Name,
                                     &entry.Description, &entry.Address, &entry.Note})
                layout->addWidget(new QLabel(Text(*text), card));
            layout->addWidget(new QLabel(QString::fromStdString(entry.Date.ToString("yyyy-MM-dd")), card));
            for (const auto& line : *entry.Lines)
                layout->addWidget(new QLabel(QString::fromStdString(line.Value.ToString()) + "  " +
                                                 Text(line.FirstText) + "  " + Text(line.SecondText),
                                             card));
            layout->addWidget(new QPushButton("Done", card));
            auto* separator = new QFrame(card);
            separator->setFrameShape(QFrame::HLine);
            layout->addWidget(separator);
            rows.addWidget(card);
        }
    });
}

QWidget* PeerList(const std::vector<std::shared_ptr<KVAR::ApiModels::ItemRecord>>& items) {
    return PeerPage("Items", [&](QVBoxLayout& rows, QWidget& content) {
        for (const auto& item : items) {
            auto* row = new QWidget(&content);
            auto* layout = new QVBoxLayout(row);
            layout->setSpacing(0);
            for (const char* caption : {"No.", "Created", "Name", "Location"})
                layout->addWidget(new QLabel(caption, row));
            layout->addWidget(new QLabel(Text(item->Number), row));
            layout->addWidget(new QLabel(QString::fromStdString(item->CreatedAt.ToString("dd.MM.yyyy")), row));
            layout->addWidget(new QLabel(Text(item->Name), row));
            layout->addWidget(new QLabel(Text(item->Location), row));
            auto* separator = new QFrame(row);
            separator->setFrameShape(QFrame::HLine);
            layout->addWidget(separator);
            rows.addWidget(row);
        }
    });
}

// ---- Timing ----------------------------------------------------------------------------------------------

struct Phases {
    std::vector<double> Build; // building and laying out
    std::vector<double> Paint; // the first paint
    std::vector<double> Total;
};

// Returns the total, which pairs the sides round by round.
double RecordRun(Phases& phases, double start, double laidOut, double painted) {
    phases.Build.push_back(laidOut - start);
    phases.Paint.push_back(painted - laidOut);
    phases.Total.push_back(painted - start);
    return painted - start;
}

double TimeOurs(Phases& phases, App& app, const std::function<std::shared_ptr<ContentPage>()>& build) {
    // The measurer remembers the sizes of texts it has measured: every round starts with a fresh one, so that
    // each round pays for its texts as the first showing of a screen does.
    SetTextMeasurer(std::make_shared<Platform::Desktop::QtTextMeasurer>());
    const double start = ThreadMs();
    auto page = build();
    app.SetMainPage(page);
    Platform::Desktop::ScreenWidget screen;
    screen.Show(std::static_pointer_cast<Application>(app.shared_from_this()));
    screen.show();
    const double laidOut = ThreadMs();
    const QPixmap first = screen.grab();
    const double total = RecordRun(phases, start, laidOut, ThreadMs());
    // Torn down outside the timed part, as the peer's page is: the element tree goes now, not while the next
    // round sets its page.
    screen.Show(nullptr);
    app.SetMainPage(std::make_shared<ContentPage>());
    return total;
}

double TimePeer(Phases& phases, const std::function<QWidget*()> build) {
    const double start = ThreadMs();
    std::unique_ptr<QWidget> page(build());
    page->show();
    const double laidOut = ThreadMs();
    const QPixmap first = page->grab();
    const double total = RecordRun(phases, start, laidOut, ThreadMs());
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return total;
}

// The build target applies to building and laying out, the total target to all of it; none where null.
bool Report(const std::string& name, const Phases& ours, const Phases& peer, const Bench::Target* buildTarget,
            const Bench::Target& totalTarget) {
    std::cout << name << " (UI thread CPU ms: median, min-max)\n";
    struct Row {
        const char* Label;
        const std::vector<double>* Ours;
        const std::vector<double>* Peer;
    };
    const Row rows[] = {
        {"build and lay out", &ours.Build, &peer.Build},
        {"first paint      ", &ours.Paint, &peer.Paint},
        {"together         ", &ours.Total, &peer.Total},
    };
    bool met = true;
    for (const auto& row : rows) {
        std::cout << "  " << row.Label << "  ours " << Bench::Describe(Bench::SpreadOf(*row.Ours), 2)
                  << "   Qt Widgets " << Bench::Describe(Bench::SpreadOf(*row.Peer), 2) << "\n";
    }
    for (const auto& row : rows) {
        const auto ratio = Bench::RatioSpread(*row.Ours, *row.Peer);
        const auto label = std::string("ours / Qt Widgets, ") + row.Label + ":";
        if (row.Ours == &ours.Total)
            met = Bench::PrintRatio(label, ratio, totalTarget, 2) && met;
        else if (row.Ours == &ours.Build && buildTarget)
            met = Bench::PrintRatio(label, ratio, *buildTarget, 2) && met;
        else
            std::cout << "  ours / Qt Widgets, " << row.Label << ": " << Bench::Describe(ratio, 2) << "\n";
    }
    return met;
}

// ---- Repaint of one changed label ------------------------------------------------------------------------

// Every widget that receives a paint event, and the area painted, in the root's coordinates.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& root) : root_(root) {
        root.installEventFilter(this);
        for (auto* widget : root.findChildren<QWidget*>())
            widget->installEventFilter(this);
    }
    std::set<QWidget*> Painted;
    QRegion Area;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        auto* widget = static_cast<QWidget*>(object);
        Painted.insert(widget);
        for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
            Area += QRect(widget->mapTo(&root_, rect.topLeft()), rect.size());
        return false;
    }

private:
    QWidget& root_;
};

struct RepaintResult {
    int Controls = 0;     // label, button and other leaf widgets that repainted
    int Containers = 0;   // widgets beneath them that repainted the same area
    bool OnlyTheLabel = false;
    bool WithinItsFrame = false;
};

void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

RepaintResult Classify(const PaintWatch& watch, QWidget* label, QWidget& root,
                       const std::function<bool(QWidget*)>& isControl) {
    RepaintResult result;
    for (auto* widget : watch.Painted) {
        if (isControl(widget))
            ++result.Controls;
        else
            ++result.Containers;
    }
    result.OnlyTheLabel = result.Controls == 1 && watch.Painted.contains(label);
    const QRect frame(label->mapTo(&root, QPoint(0, 0)), label->size());
    result.WithinItsFrame = (watch.Area - QRegion(frame)).isEmpty();
    return result;
}

RepaintResult OursRepaint(App& app, const std::shared_ptr<KVAR::ApiModels::ItemRecord>& item) {
    auto page = DetailPage(item);
    app.SetMainPage(page);
    Platform::Desktop::ScreenWidget screen;
    screen.Show(std::static_pointer_cast<Application>(app.shared_from_this()));
    screen.show();
    Settle();
    // The first line of the first card: on screen.
    std::vector<std::shared_ptr<DetailCardView>> cards;
    std::shared_ptr<Label> line;
    std::set<QWidget*> controls;
    std::function<void(Element&)> walk = [&](Element& element) {
        if (auto* card = dynamic_cast<DetailCardView*>(&element); card && !line)
            line = std::static_pointer_cast<Label>(card->LinesLayout->Children()[0]);
        for (const auto& child : element.LogicalChildren())
            walk(*child);
        auto* visual = dynamic_cast<VisualElement*>(&element);
        if (visual && element.LogicalChildren().empty())
            if (auto* widget = screen.WidgetFor(*visual))
                controls.insert(widget);
    };
    walk(*page);
    PaintWatch watch(screen);
    // A text as long as before: the label keeps its size, so nothing else has to move.
    auto text = line->Text();
    text.back() = text.back() == '!' ? '?' : '!';
    line->SetText(text);
    Settle();
    return Classify(watch, screen.WidgetFor(*line), screen, [&](QWidget* widget) { return controls.contains(widget); });
}

RepaintResult PeerRepaint(const std::shared_ptr<KVAR::ApiModels::ItemRecord>& item) {
    std::unique_ptr<QWidget> page(PeerDetail(item));
    page->show();
    Settle();
    // The first line label of the first card.
    QLabel* line = nullptr;
    for (auto* label : page->findChildren<QLabel*>())
        if (label->text().contains("Line 1") && !line)
            line = label;
    PaintWatch watch(*page);
    line->setText(line->text() + "!");
    line->setText(line->text().chopped(1) + "?");
    Settle();
    return Classify(watch, line, *page, [](QWidget* widget) {
        return qobject_cast<QLabel*>(widget) || qobject_cast<QPushButton*>(widget);
    });
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = Bench::RoundsArgument(argc, argv, DefaultRounds);
    Platform::Desktop::StartOffscreen();
    Platform::Storage::TemporaryDataDirectory dataDirectory;
    Platform::Culture::SetCurrent(*Platform::Culture::FromName("de-DE"));
    Init();
    RegisterViewTypes();
    bool met = true;
    {
        TestDriver driver;
        auto app = driver.Start<App>([] { return std::make_shared<ContentPage>(); });
        const auto item = DetailItem();
        const auto items = ListItems(ListRows);
        const auto longItems = ListItems(LongListRows);

        std::cout << "render_bench: " << rounds << " rounds, each side once per round in turned order; Qt "
                  << qVersion() << ", platform " << QGuiApplication::platformName().toStdString() << "\n\n";
        Phases detailOurs, detailPeer, listOurs, listPeer, longOurs, longPeer;
        // One run of each first, not counted: fonts, styles and caches warm up.
        TimeOurs(detailOurs, *app, [&] { return DetailPage(item); });
        TimePeer(detailPeer, [&] { return PeerDetail(item); });
        TimeOurs(listOurs, *app, [&] { return ListPage(items); });
        TimePeer(listPeer, [&] { return PeerList(items); });
        TimeOurs(longOurs, *app, [&] { return ListPage(longItems); });
        TimePeer(longPeer, [&] { return PeerList(longItems); });
        detailOurs = detailPeer = listOurs = listPeer = longOurs = longPeer = {};
        (void)Bench::Interleave(2, rounds, [&](int side) {
            const double total = side == 0 ? TimeOurs(detailOurs, *app, [&] { return DetailPage(item); })
                                           : TimePeer(detailPeer, [&] { return PeerDetail(item); });
            driver.RunUntilIdle();
            return total;
        });
        (void)Bench::Interleave(2, rounds, [&](int side) {
            const double total = side == 0 ? TimeOurs(listOurs, *app, [&] { return ListPage(items); })
                                           : TimePeer(listPeer, [&] { return PeerList(items); });
            driver.RunUntilIdle();
            return total;
        });
        (void)Bench::Interleave(2, rounds, [&](int side) {
            const double total = side == 0 ? TimeOurs(longOurs, *app, [&] { return ListPage(longItems); })
                                           : TimePeer(longPeer, [&] { return PeerList(longItems); });
            driver.RunUntilIdle();
            return total;
        });
        met = Report("item detail, " + std::to_string(Cards) + " cards", detailOurs, detailPeer, nullptr,
                     DetailTarget) && met;
        met = Report("item list, " + std::to_string(ListRows) + " rows", listOurs, listPeer, &ListTarget,
                     ListTarget) && met;
        met = Report("item list, " + std::to_string(LongListRows) + " rows", longOurs, longPeer, &ListTarget,
                     ListTarget) && met;

        const auto ours = OursRepaint(*app, item);
        const auto peer = PeerRepaint(item);
        std::cout << "one label's text changed on the item detail\n";
        std::cout << "  widgets repainted       ours    Qt Widgets\n";
        std::cout << "  controls                " << ours.Controls << "       " << peer.Controls << "\n";
        std::cout << "  containers beneath      " << ours.Containers << "       " << peer.Containers << "\n";
        std::cout << "  area within the label   " << (ours.WithinItsFrame ? "yes" : "no") << "     "
                  << (peer.WithinItsFrame ? "yes" : "no") << "\n";
        const bool labelMet = ours.OnlyTheLabel && ours.WithinItsFrame;
        std::cout << "  only that label's area repainted: " << (labelMet ? "yes" : "no")
                  << (labelMet ? "" : "   TARGET MISSED") << "\n";
        const int oursWidgets = ours.Controls + ours.Containers;
        const int peerWidgets = peer.Controls + peer.Containers;
        const bool countMet = oursWidgets <= peerWidgets;
        std::cout << "  widgets repainted, ours / Qt Widgets: " << oursWidgets << " / " << peerWidgets
                  << ", target: no more than Qt Widgets" << (countMet ? "" : "   TARGET MISSED") << "\n";
        met = met && labelMet && countMet;
        driver.RunUntilIdle();
    }
    Platform::Storage::StateDatabase::CloseShared();
    std::cout << (met ? "targets met\n" : "TARGETS MISSED\n");
    return met ? 0 : 1;
}
