// LightManager: the ambient colour and the lights. Once per frame it sets the ambient colour and every
// live light on the device; instances that draw lit switch lighting on through it.
#pragma once

#include "engine/core/maths/color.h"
#include "engine/light/lighthandle.h"

#include <cstdint>
#include <deque>
#include <vector>

class LightManager {
public:
    LightManager() = default;
    // Deletes the light handles.
    virtual ~LightManager();

    // The ambient colour, then every live light in creation order.
    void Apply();
    // Lighting on or off; switching on after the lights changed tells every live light and clears the
    // graphics system's lights-changed byte.
    void Enable(bool on);

    std::deque<uint32_t> m_free;       // freed slot indices, oldest first
    std::vector<uint32_t> m_live;      // slot indices, in creation order
    std::vector<LightHandle*> m_slots; // owned
    cColor m_ambient{0.0f, 0.0f, 0.0f, 1.0f};
};
