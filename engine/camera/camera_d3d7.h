// Camera_D3D7: the camera on the Direct3D 7 device. Its viewport covers its view rectangle of the
// client area while the client is at most 1.5 times as wide as high, and of a centred 4:3 field on
// wider clients.
#pragma once

#include "engine/camera/camera.h"
#include "engine/render/deviceobject.h"

#include <optional>

class Camera_D3D7 : public Camera, public DeviceObject {
public:
    explicit Camera_D3D7(uint32_t kind);

    void SetAspect(float aspect) override;
    void Apply(bool z_biased) override;
    bool DeviceTransforms(bool z_biased, cCameraTransforms& out) const override;

    cMatrix4 m_proj;          // given to the device
    cMatrix4 m_proj_z_biased; // the same with the far distance 1.0 further

private:
    // What the matrices and the frustum are built from: while it stays, a rebuild gives the same.
    struct Inputs {
        uint32_t kind;
        float near, far, field_of_view, width, height, rotation_x, rotation_z, x, y, z;
        bool operator==(const Inputs&) const = default;
    };
    std::optional<Inputs> m_built_from;
};

// The device viewport of a view rectangle on a client area of W x H for a camera of width x height.
struct cViewportRect {
    uint32_t x = 0, y = 0, width = 0, height = 0;
};
cViewportRect CameraViewport(const cViewRect& rect, float width, float height, float client_width, float client_height);
