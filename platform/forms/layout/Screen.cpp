#include "platform/forms/layout/Screen.h"

#include "platform/forms/Application.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/Page.h"
#include "platform/forms/ScrollView.h"
#include "platform/forms/TextParsing.h"
#include "platform/forms/layout/HitTesting.h"
#include "platform/forms/layout/LayoutEngine.h"
#include "platform/forms/layout/VisualTreeDump.h"
#include "platform/ios/UIApplication.h"
#include "platform/ios/UIDevice.h"

#include <stdexcept>

namespace Platform::Forms {

Screen::Screen(Size portraitSize) : portraitSize_(portraitSize) {}

Screen::~Screen() = default;

iOS::UIInterfaceOrientation Screen::Orientation() const {
    auto application = iOS::UIApplication::SharedApplication();
    return application ? application->InterfaceOrientation() : iOS::UIInterfaceOrientation::Portrait;
}

bool Screen::IsLandscape() const {
    auto orientation = Orientation();
    return orientation == iOS::UIInterfaceOrientation::LandscapeLeft ||
           orientation == iOS::UIInterfaceOrientation::LandscapeRight;
}

Rectangle Screen::Bounds() const {
    if (IsLandscape())
        return {0, 0, portraitSize_.Height, portraitSize_.Width};
    return {0, 0, portraitSize_.Width, portraitSize_.Height};
}

Thickness Screen::SafeAreaInsets() const {
    auto insets = iOS::UIDevice::CurrentDevice().SafeAreaInsets();
    return {insets.Left, insets.Top, insets.Right, insets.Bottom};
}

void Screen::Show(const std::shared_ptr<Application>& application) {
    subscriptions_.clear();
    application_ = application;
    if (application)
        Watch(*application);
}

// Every page that joins the tree gets the insets at once: before it appears, so that appearing code can read
// them. Navigation pages are watched for the pages pushed onto them.
void Screen::Watch(Element& element) {
    GiveInsets(element);
    if (HoldsPages(element)) {
        subscriptions_.emplace_back(element.ChildAdded.Subscribe(
            [this](BindableObject&, const ElementEventArgs& args) { Watch(args.Child); }));
        for (const auto& child : element.LogicalChildren())
            Watch(*child);
    }
}

void Screen::GiveInsets(Element& element) const {
    if (auto* page = dynamic_cast<Page*>(&element))
        page->SetSafeAreaInsets(SafeAreaInsets());
}

// The pages of an application are its main and modal pages and the pages on their navigation stacks.
bool Screen::HoldsPages(const Element& element) {
    return dynamic_cast<const Application*>(&element) || dynamic_cast<const NavigationPage*>(&element);
}

void Screen::GiveInsetsToTree(Element& element) const {
    GiveInsets(element);
    if (HoldsPages(element))
        for (const auto& child : element.LogicalChildren())
            GiveInsetsToTree(*child);
}

std::shared_ptr<Page> Screen::TopPage() const {
    auto application = application_.lock();
    if (!application)
        return nullptr;
    auto modal = application->ModalStack();
    return modal.empty() ? application->MainPage() : modal.back();
}

std::shared_ptr<Page> Screen::LayOut() {
    auto page = TopPage();
    if (page)
        LayOut(*page);
    return page;
}

void Screen::LayOut(Page& page) {
    // The device may have changed its insets since: every page of the tree reads them afresh.
    if (auto application = application_.lock())
        GiveInsetsToTree(*application);
    GiveInsetsToTree(page);
    const LaidOut now{&page, Bounds(), BindableObject::ChangeCount()};
    if (laidOut_ == now)
        return;
    LayoutEngine().Arrange(page, now.Bounds);
    // The frames it gave count as changes; the tree as laid out is the one at the count after them.
    laidOut_ = LaidOut{&page, now.Bounds, BindableObject::ChangeCount()};
}

std::shared_ptr<VisualElement> Screen::HitTest(double x, double y) {
    auto page = LayOut();
    return page ? Platform::Forms::HitTest(*page, x, y) : nullptr;
}

std::shared_ptr<VisualElement> Screen::Tap(double x, double y) {
    auto page = LayOut();
    return page ? Platform::Forms::Tap(*page, x, y) : nullptr;
}

Rectangle Screen::FrameOf(const VisualElement& element) {
    auto page = LayOut();
    auto frame = element.Bounds();
    // Up to the top page, each parent's frame moves the element by its position (less a scroll view's offset).
    const Element* current = &element;
    for (;;) {
        auto* visual = dynamic_cast<const VisualElement*>(current);
        if (!visual || !visual->IsVisible())
            break;
        if (visual == page.get())
            return frame;
        auto* parent = dynamic_cast<const VisualElement*>(current->Parent());
        if (!parent)
            break;
        // A navigation page shows only its top page.
        auto* navigation = dynamic_cast<const NavigationPage*>(parent);
        if (navigation && navigation->CurrentPage().get() != current)
            break;
        auto origin = parent->Bounds();
        frame.X += origin.X;
        frame.Y += origin.Y;
        if (auto* scrollView = dynamic_cast<const ScrollView*>(parent))
            frame.Y -= scrollView->ScrollY();
        current = parent;
    }
    throw std::logic_error(element.ToString() + (element.Name().empty() ? "" : " '" + element.Name() + "'") +
                           " is not shown on the screen");
}

std::shared_ptr<VisualElement> Screen::TapOn(const VisualElement& element) {
    auto frame = FrameOf(element);
    return Tap(frame.X + frame.Width / 2, frame.Y + frame.Height / 2);
}

std::string Screen::Dump() {
    using TextParsing::FormatDouble;
    auto bounds = Bounds();
    auto insets = SafeAreaInsets();
    std::string out = "Screen " + FormatDouble(bounds.Width) + "x" + FormatDouble(bounds.Height) +
                      (IsLandscape() ? " landscape" : " portrait") + ", safe area insets " + insets.ToString() + "\n";
    if (auto page = LayOut())
        out += DumpVisualTree(*page);
    return out;
}

} // namespace Platform::Forms
