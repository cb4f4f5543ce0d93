#pragma once

#include <cstdint>

namespace Platform::iOS {

// How the interface is turned. The numbers are the platform's own: the app's code and its tests compare them.
enum class UIInterfaceOrientation : std::int32_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

// How the device is held. Landscape here is named by where the home edge is, so device landscape-right is
// interface landscape-left (and the numbers match).
enum class UIDeviceOrientation : std::int32_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

// A set of interface orientations: bit n stands for the interface orientation of value n.
enum class UIInterfaceOrientationMask : std::uint32_t {
    Portrait = 1u << 1,
    PortraitUpsideDown = 1u << 2,
    LandscapeRight = 1u << 3,
    LandscapeLeft = 1u << 4,
    Landscape = LandscapeLeft | LandscapeRight,
    AllButUpsideDown = Portrait | Landscape,
    All = AllButUpsideDown | PortraitUpsideDown,
};

constexpr UIInterfaceOrientationMask operator|(UIInterfaceOrientationMask a, UIInterfaceOrientationMask b) {
    return static_cast<UIInterfaceOrientationMask>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

constexpr bool Supports(UIInterfaceOrientationMask mask, UIInterfaceOrientation orientation) {
    if (orientation == UIInterfaceOrientation::Unknown)
        return false;
    return (static_cast<std::uint32_t>(mask) & (1u << static_cast<std::uint32_t>(orientation))) != 0;
}

// The interface orientation that follows the device held this way; Unknown for face up, face down and unknown,
// which leave the interface as it is.
constexpr UIInterfaceOrientation InterfaceOrientationFor(UIDeviceOrientation device) {
    switch (device) {
    case UIDeviceOrientation::Portrait:
        return UIInterfaceOrientation::Portrait;
    case UIDeviceOrientation::PortraitUpsideDown:
        return UIInterfaceOrientation::PortraitUpsideDown;
    case UIDeviceOrientation::LandscapeLeft:
        return UIInterfaceOrientation::LandscapeRight;
    case UIDeviceOrientation::LandscapeRight:
        return UIInterfaceOrientation::LandscapeLeft;
    default:
        return UIInterfaceOrientation::Unknown;
    }
}

} // namespace Platform::iOS
