#include "platform/desktop/ElementWidgets.h"

#include "platform/desktop/Fonts.h"
#include "platform/desktop/ImageFiles.h"
#include "platform/desktop/RenderNode.h"
#include "platform/desktop/Widgets.h"

#include "platform/forms/AbsoluteLayout.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Button.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/ControlVisitor.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Entry.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Layout.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/Picker.h"
#include "platform/forms/ScrollView.h"
#include "platform/forms/layout/LayoutEngine.h"
#include "platform/scanner/LandscapeScannerPage.h"

#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace Platform::Desktop {
namespace {

using Detail::RenderNode;

Qt::Alignment Horizontal(Forms::TextAlignment alignment) {
    switch (alignment) {
    case Forms::TextAlignment::Center:
        return Qt::AlignHCenter;
    case Forms::TextAlignment::End:
        return Qt::AlignRight;
    case Forms::TextAlignment::Start:
        break;
    }
    return Qt::AlignLeft;
}

Qt::Alignment Vertical(Forms::TextAlignment alignment) {
    switch (alignment) {
    case Forms::TextAlignment::Center:
        return Qt::AlignVCenter;
    case Forms::TextAlignment::End:
        return Qt::AlignBottom;
    case Forms::TextAlignment::Start:
        break;
    }
    return Qt::AlignTop;
}

// The font of pickers and date pickers: what the layout engine measures their text in.
QFont FieldFont() { return ToQFont({{}, Forms::LayoutEngine::DefaultFontSize, Forms::FontAttributes::None}); }

template <class T>
std::weak_ptr<T> WeakOf(T& element) {
    return std::static_pointer_cast<T>(element.shared_from_this());
}

// ---- Containers ------------------------------------------------------------------------------------------

void MakeContainer(RenderNode& node, QWidget* host, QColor fallback = {}) {
    auto* widget = new FillWidget(host);
    node.Widget = widget;
    node.Host = widget;
    node.HoldsChildren = true;
    auto* element = node.Element;
    node.Refresh = [widget, element, fallback] { widget->SetFill(ToQColor(element->BackgroundColor(), fallback)); };
}

bool Fills(const QColor& color) { return color.isValid() && color.alpha() > 0; }

// A layout or content view that has no background shows only its children: they go in host directly.
void MakeLayoutContainer(RenderNode& node, QWidget* host) {
    auto* element = node.Element;
    if (node.OwnWidget || Fills(ToQColor(element->BackgroundColor()))) {
        MakeContainer(node, host);
        return;
    }
    node.Host = host;
    node.HoldsChildren = true;
    node.NeedsWidget = [element] { return Fills(ToQColor(element->BackgroundColor())); };
}

// The navigation bar over a navigation page's current page, when that page has one: its title, and a back
// button above the stack's root.
class NavigationBar final : public QWidget {
public:
    NavigationBar(QWidget* parent, std::weak_ptr<Forms::NavigationPage> navigation)
        : QWidget(parent), navigation_(std::move(navigation)), back_(new ButtonWidget(this)) {
        back_->SetButtonText(QString::fromUtf8("\u2039 Back"));
        back_->SetTextFont(ToQFont({{}, 17, Forms::FontAttributes::None}));
        QObject::connect(back_, &QAbstractButton::clicked, this, [this] {
            // The hardware back action of the page on top.
            if (auto navigation = navigation_.lock())
                (void)navigation->SendBackButtonPressed();
        });
    }

    void Update() {
        auto navigation = navigation_.lock();
        auto current = navigation ? navigation->CurrentPage() : nullptr;
        const bool shown = current && Forms::NavigationPage::GetHasNavigationBar(*current);
        setVisible(shown);
        if (!shown)
            return;
        top_ = navigation->SafeAreaInsets().Top;
        title_ = ToQString(current->Title());
        setGeometry(0, 0, parentWidget()->width(), static_cast<int>(top_ + Forms::LayoutEngine::NavigationBarHeight));
        back_->setVisible(navigation->StackDepth() > 1);
        back_->setGeometry(4, static_cast<int>(top_), 80, static_cast<int>(Forms::LayoutEngine::NavigationBarHeight));
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(249, 249, 249));
        painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0, 0, 0, 60));
        painter.setPen(Qt::black);
        QFont font = ToQFont({{}, 17, Forms::FontAttributes::Bold});
        painter.setFont(font);
        painter.drawText(QRectF(90, top_, width() - 180, Forms::LayoutEngine::NavigationBarHeight), Qt::AlignCenter,
                         title_);
    }

private:
    std::weak_ptr<Forms::NavigationPage> navigation_;
    ButtonWidget* back_;
    double top_ = 0;
    QString title_;
};

void MakeNavigation(RenderNode& node, QWidget* host, Forms::NavigationPage& navigation) {
    MakeContainer(node, host, Qt::white);
    auto* bar = new NavigationBar(node.Widget, WeakOf(navigation));
    auto fill = node.Refresh;
    node.Refresh = [fill, bar] {
        fill();
        bar->Update();
    };
    node.FrameChanged = [bar] { bar->Update(); };
    node.ChildrenChanged = [bar] { bar->Update(); };
}

void MakeScroll(RenderNode& node, QWidget* host, Forms::ScrollView& scrollView) {
    auto* widget = new ScrollWidget(host);
    node.Widget = widget;
    node.Host = widget->Canvas();
    node.HoldsChildren = true;
    auto weak = WeakOf(scrollView);
    QObject::connect(widget->verticalScrollBar(), &QScrollBar::valueChanged, widget, [weak](int value) {
        if (auto element = weak.lock())
            element->SetScrollY(value);
    });
    node.Refresh = [widget, weak] {
        auto element = weak.lock();
        if (!element)
            return;
        widget->SetFill(ToQColor(element->BackgroundColor()));
        const int wanted = static_cast<int>(std::lround(element->ScrollY()));
        if (widget->verticalScrollBar()->value() != wanted)
            widget->verticalScrollBar()->setValue(wanted);
    };
    // The canvas is as wide as the view and as high as the content with its margin and the padding.
    node.FrameChanged = [widget, weak, refresh = node.Refresh] {
        auto element = weak.lock();
        if (!element)
            return;
        const auto frame = element->Bounds();
        double height = frame.Height;
        if (auto content = element->Content(); content && content->IsVisible() && content->Bounds().Height >= 0)
            height = std::max(height, content->Bounds().Bottom() + content->Margin().Bottom + element->Padding().Bottom);
        const QSize size(static_cast<int>(std::lround(frame.Width)), static_cast<int>(std::ceil(height)));
        if (widget->Canvas()->size() != size)
            widget->Canvas()->resize(size);
        refresh();
    };
}

// ---- Controls --------------------------------------------------------------------------------------------

void MakeLabel(RenderNode& node, QWidget* host, Forms::Label& label) {
    auto* widget = new TextWidget(host);
    node.Widget = widget;
    node.Refresh = [widget, &label] {
        widget->SetText(ToQString(label.Text()));
        widget->SetTextFont(ToQFont({label.FontFamily(), label.FontSize(), label.FontAttributes()}));
        widget->SetTextColor(ToQColor(label.TextColor(), Qt::black));
        widget->SetAlignment(Horizontal(label.HorizontalTextAlignment()), Vertical(label.VerticalTextAlignment()));
        widget->SetFill(ToQColor(label.BackgroundColor()));
    };
}

void MakeButton(RenderNode& node, QWidget* host, Forms::Button& button) {
    auto* widget = new ButtonWidget(host);
    node.Widget = widget;
    auto weak = WeakOf(button);
    QObject::connect(widget, &QAbstractButton::pressed, widget, [weak] {
        if (auto element = weak.lock())
            element->SendPressed();
    });
    QObject::connect(widget, &QAbstractButton::released, widget, [weak] {
        if (auto element = weak.lock())
            element->SendReleased();
    });
    QObject::connect(widget, &QAbstractButton::clicked, widget, [weak] {
        if (auto element = weak.lock())
            element->SendClicked();
    });
    node.Refresh = [widget, &button] {
        widget->SetButtonText(ToQString(button.Text()));
        widget->SetTextFont(ToQFont({button.FontFamily(), button.FontSize(), button.FontAttributes()}));
        widget->SetLook(ToQColor(button.BackgroundColor()), ToQColor(button.TextColor()),
                        ToQColor(button.BorderColor()), std::max(0.0, button.BorderWidth()),
                        std::max(0, button.CornerRadius()));
    };
}

void MakeEntry(RenderNode& node, QWidget* host, Forms::Entry& entry) {
    auto* widget = new EntryWidget(host);
    node.Widget = widget;
    auto weak = WeakOf(entry);
    // Only what the user typed goes back: a text the model sets is no edit.
    QObject::connect(widget, &QLineEdit::textEdited, widget, [weak](const QString& text) {
        if (auto element = weak.lock())
            element->SendTextEdited(text.toStdString());
    });
    QObject::connect(widget, &QLineEdit::returnPressed, widget, [weak] {
        if (auto element = weak.lock())
            element->SendCompleted();
    });
    widget->FocusChanged = [weak](bool focused) {
        auto element = weak.lock();
        if (!element)
            return;
        if (focused)
            (void)element->Focus();
        else
            element->Unfocus();
    };
    node.Refresh = [widget, &entry] {
        const auto text = ToQString(entry.Text());
        if (widget->text() != text)
            widget->setText(text);
        const auto placeholder = ToQString(entry.Placeholder());
        if (widget->placeholderText() != placeholder)
            widget->setPlaceholderText(placeholder);
        const auto mode = entry.IsPassword() ? QLineEdit::Password : QLineEdit::Normal;
        if (widget->echoMode() != mode)
            widget->setEchoMode(mode);
        const auto font = ToQFont({entry.FontFamily(), entry.FontSize(), Forms::FontAttributes::None});
        if (widget->font() != font)
            widget->setFont(font);
        const auto alignment = Horizontal(entry.HorizontalTextAlignment()) | Qt::AlignVCenter;
        if (widget->alignment() != alignment)
            widget->setAlignment(alignment);
        QPalette palette = widget->palette();
        const QColor textColor = ToQColor(entry.TextColor(), Qt::black);
        const QColor base = ToQColor(entry.BackgroundColor(), Qt::white);
        if (palette.color(QPalette::Text) != textColor || palette.color(QPalette::Base) != base) {
            palette.setColor(QPalette::Text, textColor);
            palette.setColor(QPalette::Base, base);
            widget->setPalette(palette);
        }
        const auto hints = entry.Keyboard() == Forms::Keyboard::Numeric     ? Qt::ImhFormattedNumbersOnly
                           : entry.Keyboard() == Forms::Keyboard::Telephone ? Qt::ImhDialableCharactersOnly
                           : entry.Keyboard() == Forms::Keyboard::Email     ? Qt::ImhEmailCharactersOnly
                           : entry.Keyboard() == Forms::Keyboard::Url       ? Qt::ImhUrlCharactersOnly
                                                                            : Qt::ImhNone;
        if (widget->inputMethodHints() != hints)
            widget->setInputMethodHints(hints);
        if (entry.IsFocused() && !widget->hasFocus())
            widget->setFocus(Qt::OtherFocusReason);
        else if (!entry.IsFocused() && widget->hasFocus())
            widget->clearFocus();
    };
}

void MakePicker(RenderNode& node, QWidget* host, Forms::Picker& picker, std::function<void()> relayout) {
    auto* widget = new QComboBox(host);
    widget->setFont(FieldFont());
    widget->setFocusPolicy(Qt::NoFocus);
    node.Widget = widget;
    auto weak = WeakOf(picker);
    QObject::connect(widget, &QComboBox::activated, widget, [weak](int index) {
        if (auto element = weak.lock())
            element->SendItemSelected(index);
    });
    node.Refresh = [widget, &picker] {
        QStringList items;
        for (const auto& item : picker.Items())
            items << ToQString(item);
        QStringList shown;
        for (int i = 0; i < widget->count(); ++i)
            shown << widget->itemText(i);
        const QSignalBlocker blocker(widget);
        if (items != shown) {
            widget->clear();
            widget->addItems(items);
        }
        const auto title = ToQString(picker.Title());
        if (widget->placeholderText() != title)
            widget->setPlaceholderText(title);
        if (widget->currentIndex() != picker.SelectedIndex())
            widget->setCurrentIndex(picker.SelectedIndex());
    };
    node.Subscriptions.emplace_back(picker.Items().CollectionChanged.Subscribe(
        [refresh = node.Refresh, relayout = std::move(relayout)](Forms::BindableObject&, const auto&) {
            refresh();
            relayout();
        }));
}

void MakeDatePicker(RenderNode& node, QWidget* host, Forms::DatePicker& picker) {
    auto* widget = new DateWidget(host);
    widget->SetTextFont(FieldFont());
    node.Widget = widget;
    auto weak = WeakOf(picker);
    widget->DateChosen = [weak](QDate date) {
        if (auto element = weak.lock())
            element->SendDateSelected(DateTime(date.year(), date.month(), date.day()));
    };
    node.Refresh = [widget, &picker] {
        const auto date = picker.Date();
        widget->SetShownText(ToQString(date.ToString(picker.Format())));
        widget->SetDate(QDate(date.Year(), date.Month(), date.Day()));
    };
}

void MakeImage(RenderNode& node, QWidget* host, Forms::Image& image) {
    auto* widget = new ImageWidget(host);
    node.Widget = widget;
    node.Refresh = [widget, &image] {
        widget->SetPixmap(ImageFiles::Load(image.Source().File()));
        widget->SetFit(image.Aspect() == Forms::Aspect::AspectFill ? ImageWidget::Fit::Cover
                       : image.Aspect() == Forms::Aspect::Fill     ? ImageWidget::Fit::Stretch
                                                                   : ImageWidget::Fit::Inside);
        widget->SetFill(ToQColor(image.BackgroundColor()));
    };
}

// The scanner page's viewfinder box shows what the camera sees.
bool IsViewfinder(const Forms::BoxView& box) {
    for (auto* element = box.Parent(); element; element = element->Parent())
        if (auto* scanner = dynamic_cast<Scanner::LandscapeScannerPage*>(element))
            return scanner->Viewfinder().get() == &box;
    return false;
}

void MakeBox(RenderNode& node, QWidget* host, Forms::BoxView& box) {
    if (IsViewfinder(box)) {
        node.Widget = new ViewfinderWidget(host);
        return;
    }
    auto* widget = new FillWidget(host);
    node.Widget = widget;
    // The box's colour, else its background.
    node.Refresh = [widget, &box] { widget->SetFill(ToQColor(box.Color(), ToQColor(box.BackgroundColor()))); };
}

} // namespace

void ElementWidgets::Create(RenderNode& node, QWidget* host, std::function<void()> relayout) {
    using namespace Forms;
    VisitControl(*node.Element, Overloaded{
        [&](Label& label) { MakeLabel(node, host, label); },
        [&](Button& button) { MakeButton(node, host, button); },
        [&](Entry& entry) { MakeEntry(node, host, entry); },
        [&](Picker& picker) { MakePicker(node, host, picker, std::move(relayout)); },
        [&](DatePicker& datePicker) { MakeDatePicker(node, host, datePicker); },
        [&](Image& image) { MakeImage(node, host, image); },
        [&](BoxView& box) { MakeBox(node, host, box); },
        [&](ScrollView& scrollView) { MakeScroll(node, host, scrollView); },
        // Layouts and content views draw only their background; their children have widgets of their own.
        [&](Layout&) { MakeLayoutContainer(node, host); },
        [&](ContentView&) { MakeLayoutContainer(node, host); },
        // A page is white where nothing covers it, as on the phone.
        [&](ContentPage&) { MakeContainer(node, host, Qt::white); },
        [&](NavigationPage& navigation) { MakeNavigation(node, host, navigation); },
    });
    if (!node.Host)
        node.Host = node.Widget;
}

} // namespace Platform::Desktop
