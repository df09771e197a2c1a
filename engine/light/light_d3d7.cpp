/*
 * Copies one light's fields into a Direct3D 7 light record and sets it at the light's device
 * index, or switches that index off. The record is built anew on each Apply, so a changed field
 * reaches the device at the next call.
 */
#include "engine/light/light_d3d7.h"

#include "engine/core/log/logger.h"
#include "engine/render/checkdirectxresult.h"
#include "engine/render/rendersystem.h"

#include <cmath>

namespace {

D3DCOLORVALUE ToD3D(const cColor& c) {
    return {c.r, c.g, c.b, c.a};
}

D3DVECTOR ToD3D(const cVector3& v) {
    return {v.x, v.y, v.z};
}

void Enable(uint32_t index, bool enable) {
    const BOOL bEnable = enable ? TRUE : FALSE;
    QV_CHECK_DX(m_device->LightEnable(index, bEnable), "m_device->LightEnable(index, bEnable)");
}

} // namespace

Light_D3D7::~Light_D3D7() {
    // The device may already be gone when a light is destroyed, and then nothing is left to
    // disable.
    if (m_device)
        Enable(m_index, false);
}

void Light_D3D7::Apply() {
    if (!m_device)
        return;
    if (!m_enabled) {
        Enable(m_index, false);
        return;
    }
    D3DLIGHT7 light;
    // About 1.8e19, the largest range Direct3D 7 accepts.
    light.dvRange = std::sqrt(3.4028235e38f);
    light.dcvAmbient = ToD3D(m_ambient);
    light.dcvDiffuse = ToD3D(m_diffuse);
    light.dcvSpecular = ToD3D(m_specular);
    if (m_kind == LIGHT_DIRECTIONAL) {
        light.dltType = D3DLIGHT_DIRECTIONAL;
        light.dvDirection = ToD3D(m_direction);
    } else if (m_kind == LIGHT_SPOT || m_kind == LIGHT_POINT) {
        light.dvPosition = ToD3D(m_position);
        light.dvAttenuation0 = m_attenuation[0];
        light.dvAttenuation1 = m_attenuation[1];
        light.dvAttenuation2 = m_attenuation[2];
        if (m_kind == LIGHT_SPOT) {
            light.dltType = D3DLIGHT_SPOT;
            light.dvDirection = ToD3D(m_direction);
            // With equal inner and outer cones there is no band between them for the falloff to
            // shape.
            light.dvTheta = light.dvPhi = m_spot_angle;
            light.dvFalloff = 1.0f;
        } else {
            light.dltType = D3DLIGHT_POINT;
        }
    }
    const DWORD index = m_index;
    QV_CHECK_DX(m_device->SetLight(index, &light), "m_device->SetLight(index, &light)");
    Enable(m_index, true);
}
