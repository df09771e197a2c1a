// LightHandle: what LightManager keeps of a light; shares the light object.
#pragma once

#include "engine/core/sharedptr.h"
#include "engine/light/light.h"

class LightHandle {
public:
    explicit LightHandle(Light* light) : m_light(light) {}
    virtual ~LightHandle() = default;

    Light* Get() const { return m_light.Get(); }

    cSharedPtr<Light> m_light;
};
