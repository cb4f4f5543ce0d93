#pragma once

#include <string>
#include <string_view>

namespace Platform::Forms {

enum class LayoutAlignment { Start, Center, End, Fill };

// Where a view sits in the space its parent gives it, and whether it asks a stack for more space.
class LayoutOptions {
public:
    constexpr LayoutOptions() = default;
    constexpr LayoutOptions(LayoutAlignment alignment, bool expands) : alignment_(alignment), expands_(expands) {}

    static constexpr LayoutOptions Start() { return {LayoutAlignment::Start, false}; }
    static constexpr LayoutOptions Center() { return {LayoutAlignment::Center, false}; }
    static constexpr LayoutOptions End() { return {LayoutAlignment::End, false}; }
    static constexpr LayoutOptions Fill() { return {LayoutAlignment::Fill, false}; }
    static constexpr LayoutOptions StartAndExpand() { return {LayoutAlignment::Start, true}; }
    static constexpr LayoutOptions CenterAndExpand() { return {LayoutAlignment::Center, true}; }
    static constexpr LayoutOptions EndAndExpand() { return {LayoutAlignment::End, true}; }
    static constexpr LayoutOptions FillAndExpand() { return {LayoutAlignment::Fill, true}; }

    constexpr LayoutAlignment Alignment() const { return alignment_; }
    constexpr bool Expands() const { return expands_; }

    // One of the eight names above ("CenterAndExpand"); letter case ignored.
    static LayoutOptions Parse(std::string_view text);
    std::string ToString() const;

    friend constexpr bool operator==(const LayoutOptions&, const LayoutOptions&) = default;

private:
    LayoutAlignment alignment_ = LayoutAlignment::Fill;
    bool expands_ = false;
};

} // namespace Platform::Forms
