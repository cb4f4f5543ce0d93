#include "platform/desktop/LayoutCheck.h"

#include "platform/desktop/Fonts.h"
#include "platform/desktop/ScreenWidget.h"
#include "platform/desktop/Widgets.h"

#include "platform/forms/Page.h"
#include "platform/forms/VisualElement.h"

#include <QFontMetricsF>
#include <QScrollArea>

#include <cmath>
#include <optional>
#include <sstream>

namespace Platform::Desktop {
namespace {

// Frames are laid out in fractions and shown in whole pixels: a text may exceed its frame by less than one.
constexpr double Slack = 0.5;

std::string ShortType(const Forms::Element& element) {
    std::string type = element.ToString();
    if (auto colons = type.rfind("::"); colons != std::string::npos)
        type.erase(0, colons + 2);
    return type;
}

bool IsFrameworkType(const Forms::Element& element) { return element.ToString().rfind("Platform::", 0) == 0; }

const Forms::Page* PageOf(const Forms::Element& element) {
    for (const auto* at = &element; at; at = at->Parent())
        if (auto* page = dynamic_cast<const Forms::Page*>(at); page && page->ToString().find("NavigationPage") ==
                                                                         std::string::npos)
            return page;
    return nullptr;
}

// The element's named ancestors and the app's own views it lies in, below its page, then itself.
std::string PathOf(const Forms::Element& element, const Forms::Page* page) {
    std::string path = ShortType(element);
    if (!element.Name().empty())
        path += " " + element.Name();
    for (const auto* at = element.Parent(); at && at != page; at = at->Parent()) {
        if (!at->Name().empty())
            path.insert(0, at->Name() + "/");
        else if (!IsFrameworkType(*at))
            path.insert(0, ShortType(*at) + "/");
    }
    return path;
}

std::string Pixels(double value) {
    std::ostringstream out;
    out << std::round(value * 10) / 10;
    return out.str();
}

QRectF OnScreen(const QWidget& widget, const QWidget& screen) {
    return {QPointF(widget.mapTo(&screen, QPoint(0, 0))), QSizeF(widget.size())};
}

bool Contains(const QRectF& outer, const QRectF& inner) {
    return inner.left() >= outer.left() - Slack && inner.top() >= outer.top() - Slack &&
           inner.right() <= outer.right() + Slack && inner.bottom() <= outer.bottom() + Slack;
}

// What the widget's containers let show of it, on the screen. Area is what counts for a cut: a scroll view and
// what lies above it cut only sideways, as what lies below the view's bottom is scrolled to. Visible is what
// shows now. Scrolls: whether it lies in a scroll view.
struct Shown {
    QRectF Area;
    QRectF Visible;
    bool Scrolls = false;
};

Shown ShownArea(const QWidget& widget, const QWidget& screen) {
    const QRectF frame = OnScreen(widget, screen);
    Shown shown{frame, frame};
    for (const auto* at = widget.parentWidget(); at; at = at->parentWidget()) {
        const QRectF container = OnScreen(*at, screen);
        shown.Visible = shown.Visible.intersected(container);
        // A scroll view shows its content through its viewport.
        shown.Scrolls = shown.Scrolls || qobject_cast<const QScrollArea*>(at) ||
                        qobject_cast<const QScrollArea*>(at->parentWidget());
        if (shown.Scrolls) {
            shown.Area.setLeft(std::max(shown.Area.left(), container.left()));
            shown.Area.setRight(std::min(shown.Area.right(), container.right()));
        } else {
            shown.Area = shown.Area.intersected(container);
        }
        if (at == &screen)
            break;
    }
    return shown;
}

// A text as it is drawn: where its lines lie on the screen, and whether it fits the room it is given.
struct DrawnText {
    QString Text;
    QRectF Ink;                       // on the screen
    std::optional<std::string> Fault; // why it does not fit its room
};

class Checker {
public:
    explicit Checker(ScreenWidget& screen)
        : screen_(screen), window_(QRectF(screen.rect())), marks_(screen.DeviceMarks()) {}

    void Look(const Forms::VisualElement& element, QWidget& widget) {
        const QRectF frame = OnScreen(widget, screen_);
        if (frame.width() <= 0 || frame.height() <= 0)
            return;
        const Shown shown = ShownArea(widget, screen_);
        const bool outside = shown.Scrolls ? frame.left() < window_.left() - Slack ||
                                                 frame.right() > window_.right() + Slack
                                           : !Contains(window_, frame);
        auto text = TextOf(widget, frame);
        if (outside) {
            Add(element, text ? text->Text : QString(),
                "lies partly outside the window (" + Describe(frame) + " in a window " + Pixels(window_.width()) +
                    " by " + Pixels(window_.height()) + ")");
            return;
        }
        if (!text || text->Text.isEmpty())
            return;
        if (text->Fault) {
            Add(element, text->Text, *text->Fault);
            return;
        }
        if (!Contains(shown.Area, text->Ink)) {
            Add(element, text->Text, "is cut by what it lies in: the text takes " + Describe(text->Ink) +
                                         ", " + Describe(shown.Area) + " of it shows");
            return;
        }
        const QRectF visibleInk = text->Ink.intersected(shown.Visible);
        for (const auto& mark : marks_)
            if (!visibleInk.isEmpty() && mark.intersects(visibleInk)) {
                Add(element, text->Text, "lies under what the device draws over the page (" + Describe(mark) + ")");
                return;
            }
    }

    std::vector<LayoutFault> Faults() && { return std::move(faults_); }

private:
    static std::string Describe(const QRectF& rect) {
        return Pixels(rect.width()) + " by " + Pixels(rect.height()) + " at " + Pixels(rect.x()) + "," +
               Pixels(rect.y());
    }

    static std::optional<std::string> WrapFault(const WrappedText& wrapped, double width, double height) {
        if (wrapped.BrokenInsideWord() || wrapped.WiderThanLimit())
            return "does not fit its width of " + Pixels(width) + ": a word is cut";
        if (wrapped.Size().height() > height + Slack)
            return "wraps to " + std::to_string(wrapped.LineCount()) + " lines, " + Pixels(wrapped.Size().height()) +
                   " high, in a frame " + Pixels(height) + " high";
        return std::nullopt;
    }

    // One line of text in a single-line field: it fits when it is as wide as the room at most.
    static DrawnText LineText(const QString& text, const QFont& font, const QRectF& room, Qt::Alignment horizontal) {
        const QFontMetricsF metrics(font);
        const double width = metrics.horizontalAdvance(text);
        double x = room.left();
        if (horizontal & Qt::AlignHCenter)
            x += (room.width() - width) / 2;
        else if (horizontal & Qt::AlignRight)
            x += room.width() - width;
        const QRectF ink(x, room.center().y() - metrics.height() / 2, width, metrics.height());
        DrawnText drawn{text, ink, std::nullopt};
        if (width > room.width() + Slack)
            drawn.Fault = "does not fit its width: the text is " + Pixels(width) + " wide, the field shows " +
                          Pixels(room.width());
        else if (metrics.height() > room.height() + Slack)
            drawn.Fault = "does not fit its height: the text is " + Pixels(metrics.height()) +
                          " high, the field " + Pixels(room.height());
        return drawn;
    }

    static std::optional<DrawnText> TextOf(QWidget& widget, const QRectF& frame) {
        if (auto* label = dynamic_cast<TextWidget*>(&widget)) {
            const WrappedText wrapped(label->Text(), label->TextFont(), frame.width());
            const QSizeF size = wrapped.Size();
            double y = frame.top();
            if (label->VerticalAlignment() & Qt::AlignVCenter)
                y += (frame.height() - size.height()) / 2;
            else if (label->VerticalAlignment() & Qt::AlignBottom)
                y += frame.height() - size.height();
            double x = frame.left();
            if (label->HorizontalAlignment() & Qt::AlignHCenter)
                x += (frame.width() - size.width()) / 2;
            else if (label->HorizontalAlignment() & Qt::AlignRight)
                x += frame.width() - size.width();
            return DrawnText{label->Text(), QRectF(x, y, size.width(), size.height()),
                             WrapFault(wrapped, frame.width(), frame.height())};
        }
        if (auto* button = dynamic_cast<ButtonWidget*>(&widget)) {
            const double room = std::max(0.0, frame.width() - 2 * ButtonWidget::TextMargin);
            const WrappedText wrapped(button->text(), button->font(), room);
            const QSizeF size = wrapped.Size();
            return DrawnText{button->text(),
                             QRectF(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2,
                                    size.width(), size.height()),
                             WrapFault(wrapped, room, frame.height())};
        }
        if (auto* entry = dynamic_cast<QLineEdit*>(&widget)) {
            const QString shown = entry->text().isEmpty() ? entry->placeholderText() : entry->displayText();
            // The line edit keeps a margin of 2 at each side inside its text margins.
            const QMargins margins = entry->textMargins();
            const QRectF room = QRectF(entry->contentsRect()).translated(frame.topLeft())
                                    .adjusted(margins.left() + 2, margins.top(), -margins.right() - 2,
                                              -margins.bottom());
            return LineText(shown, entry->font(), room, entry->alignment());
        }
        if (auto* date = dynamic_cast<DateWidget*>(&widget))
            return LineText(date->text(), date->font(), frame.adjusted(DateWidget::TextMargin, 0,
                                                                       -DateWidget::TextMargin, 0),
                            Qt::AlignLeft);
        return std::nullopt;
    }

    void Add(const Forms::VisualElement& element, const QString& text, std::string problem) {
        const auto* page = PageOf(element);
        faults_.push_back({page ? ShortType(*page) : std::string("(no page)"), PathOf(element, page),
                           text.toStdString(), std::move(problem)});
    }

    ScreenWidget& screen_;
    QRectF window_;
    std::vector<QRectF> marks_;
    std::vector<LayoutFault> faults_;
};

} // namespace

std::string LayoutFault::Describe() const { return Page + ": " + Element + " \"" + Text + "\" " + Problem; }

std::vector<LayoutFault> CheckLayout(ScreenWidget& screen) {
    Checker checker(screen);
    screen.ForEachShown([&](const Forms::VisualElement& element, QWidget& widget) { checker.Look(element, widget); });
    return std::move(checker).Faults();
}

} // namespace Platform::Desktop
