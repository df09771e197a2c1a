// Light_D3D7: a Direct3D 7 light at one device light index: directional (kind 0), spot (1) or point (2),
// with its colours, attenuation factors and spot angle. Destroying it disables its device light.
#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/vector3.h"
#include "engine/light/light.h"
#include "engine/render/deviceobject.h"

#include <cstdint>

constexpr uint32_t LIGHT_DIRECTIONAL = 0;
constexpr uint32_t LIGHT_SPOT = 1;
constexpr uint32_t LIGHT_POINT = 2;

class Light_D3D7 : public Light, public DeviceObject {
public:
    explicit Light_D3D7(uint32_t index) : m_index(index) {}
    ~Light_D3D7() override;

    // Disabled: the device light is switched off. Otherwise the light record is set (largest range;
    // a spot's inner and outer cones both the spot angle, falloff 1) and switched on.
    void Apply() override;

    uint32_t m_index;
    uint8_t m_enabled = 0;
    uint32_t m_kind = LIGHT_DIRECTIONAL;
    cVector3 m_position;
    cVector3 m_direction;
    cColor m_ambient;
    cColor m_diffuse;
    cColor m_specular;
    float m_attenuation[3] = {0.0f, 0.0f, 0.0f};
    float m_spot_angle = 0.0f; // radians
};
