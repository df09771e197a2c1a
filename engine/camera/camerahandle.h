// CameraHandle: what instances and their owners hold of a camera; forwards to the camera it shares.
#pragma once

#include "engine/camera/camera.h"
#include "engine/core/sharedptr.h"

class CameraHandle {
public:
    explicit CameraHandle(Camera* camera) : m_camera(camera) {}
    // Releases the camera.
    virtual ~CameraHandle() = default;

    void SetAspect(float aspect) {
        if (m_camera)
            m_camera->SetAspect(aspect);
    }
    void Apply(bool z_biased) {
        if (m_camera)
            m_camera->Apply(z_biased);
    }
    Camera* Get() const { return m_camera.Get(); }
    Camera* operator->() const { return m_camera.Get(); }

    cSharedPtr<Camera> m_camera;
};
