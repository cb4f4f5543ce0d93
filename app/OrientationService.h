#pragma once

// The orientation service's interface: the screens look the service up by it in the dependency service.
class IOrientationService {
public:
    virtual ~IOrientationService() = default;

    virtual void ForceLandscape() = 0;
    virtual void ForcePortrait() = 0;
};

// Turns the device by setting its orientation property by key, as the platform lets an app do. The interface
// follows only where the supported orientations allow it. Keeps no state; called on the UI thread.
class OrientationService final : public IOrientationService {
public:
    static constexpr int LandscapeValue = 4; // device landscape-right, which is interface landscape-left
    static constexpr int PortraitValue = 1;

    void ForceLandscape() override;
    void ForcePortrait() override;
};
