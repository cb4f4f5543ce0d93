#pragma once

#include "platform/forms/Event.h"
#include "platform/forms/Forward.h"
#include "platform/forms/Rectangle.h"
#include "platform/forms/Thickness.h"
#include "platform/forms/layout/LayoutMath.h"
#include "platform/ios/UIInterfaceOrientation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Forms {

// The screen of the simulated phone, on which an application's top page is shown. Its size is a phone's in
// points, turned with the running iOS application's interface orientation (upright without one); its safe-area
// insets are the device's (UIDevice), which pages read as Page::SafeAreaInsets.
//
// The top page is the application's top modal page, else its main page; it covers the whole screen. Layout,
// hit testing, taps and the dump each lay the page out first when anything changed since the last layout
// (BindableObject::ChangeCount), so they follow every change of the tree and skip the work when none came.
class Screen {
public:
    // A phone held upright, in points.
    static constexpr Size PhoneSize{390, 844};

    explicit Screen(Size portraitSize = PhoneSize);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    iOS::UIInterfaceOrientation Orientation() const;
    bool IsLandscape() const;
    // The whole screen at the origin, as wide and high as the orientation makes it.
    Rectangle Bounds() const;
    Thickness SafeAreaInsets() const;

    // Shows the application from now on. Its pages get the safe-area insets now, and each page that joins its
    // tree later (main page, navigation and modal pushes) gets them before it appears.
    void Show(const std::shared_ptr<Application>& application);

    // The page covering the screen, or null without an application or main page.
    std::shared_ptr<Page> TopPage() const;

    // Lays the top page out over the screen (with fresh insets) and returns it; null when there is none.
    std::shared_ptr<Page> LayOut();
    // Lays out any page over the screen, as if it were the top page.
    void LayOut(Page& page);

    // See HitTesting.h; points in screen coordinates. Null without a top page.
    std::shared_ptr<VisualElement> HitTest(double x, double y);
    std::shared_ptr<VisualElement> Tap(double x, double y);

    // Where the element is on the screen, once the top page is laid out: its frame in screen coordinates.
    // Throws std::logic_error when it is not shown on the top page (hidden itself or inside something hidden).
    Rectangle FrameOf(const VisualElement& element);
    // A tap at the middle of the element, as a user would aim it: whatever lies on top there takes it (see
    // HitTesting.h). Returns the element that reacted, or null. Throws as FrameOf.
    std::shared_ptr<VisualElement> TapOn(const VisualElement& element);

    // The visible tree of the top page (see VisualTreeDump.h), after a title line with the screen's size,
    // orientation and insets.
    std::string Dump();

private:
    void Watch(Element& element);
    void GiveInsets(Element& element) const;
    void GiveInsetsToTree(Element& element) const;
    static bool HoldsPages(const Element& element);

    // What the last layout laid out, and at which change count: the same again needs no new layout.
    struct LaidOut {
        const Page* Shown = nullptr;
        Rectangle Bounds;
        std::uint64_t ChangeCount = 0;
        friend bool operator==(const LaidOut&, const LaidOut&) = default;
    };

    Size portraitSize_;
    std::optional<LaidOut> laidOut_;
    std::weak_ptr<Application> application_;
    std::vector<ScopedSubscription> subscriptions_;
};

} // namespace Platform::Forms
