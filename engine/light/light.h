// Light: the base of the device lights. LightManager applies every live light once per frame.
#pragma once

class Light {
public:
    virtual ~Light() = default;
    // Sets the light on the device (or disables it there).
    virtual void Apply() = 0;
    // Called by LightManager::Enable after the lights changed.
    virtual void OnLightsChanged() {}
};
