/*
 * Derives a camera's matrices from its public fields and hands them to a Direct3D 7 device.
 * SetAspect rebuilds the stored view, projections and frustum when an input has changed;
 * DeviceTransforms combines them with the view rectangle and the current client size; Apply sends
 * that result to the device. Changes to the distances, rotation or position therefore reach the
 * device only after SetAspect, while the rectangle and the client size are read afresh on every
 * call.
 */
#include "engine/camera/camera_d3d7.h"

#include "engine/core/log/logger.h"
#include "engine/render/checkdirectxresult.h"
#include "engine/render/rendersystem.h"
#include "gui/sources/application.h"

#include <cmath>
#include <cstring>

namespace {

// Row vector projection looking along positive z, with depth 0 at near and 1 at far. The field of
// view is scaled by 4/3 and halved into an angle from the axis: 90 degrees gives 120 / 2 / 2 = 30
// degrees up and down, so top is 0.577 * near and right is 0.770 * near. near and far must differ.
cMatrix4 Perspective(float fov, float near, float far) {
    const float a = fov * 1.3333334f * 3.1415927f * 0.5f / 360.0f;
    const float top = std::tan(a) * near;
    const float bottom = -top;
    const float right = top * 1.3333334f;
    const float left = -right;
    cMatrix4 P;
    // Element (3, 3) is not written again and has to stay 0, so that w becomes z alone through the
    // 1 at (2, 3).
    P.m[0] = P.m[5] = P.m[10] = P.m[15] = 0.0f;
    P.At(0, 0) = 2.0f * near / (right - left);
    P.At(1, 1) = 2.0f * near / (top - bottom);
    P.At(2, 0) = (right + left) / (left - right);
    P.At(2, 1) = (top + bottom) / (bottom - top);
    P.At(2, 2) = far / (far - near);
    P.At(2, 3) = 1.0f;
    P.At(3, 2) = near * far / (near - far);
    return P;
}

// Direct3D style: z from 0 at near to 1 at far.
cMatrix4 Orthographic(float width, float height, float near, float far) {
    // Puts the origin at the lower left corner: x = 0 maps to -1 and x = width to 1. Depth expects
    // negative z: with near 1 and far 1000, z = -1 gives 0 and z = -1000 gives 1.
    cMatrix4 P;
    P.At(0, 0) = 2.0f / width;
    P.At(1, 1) = 2.0f / height;
    P.At(2, 2) = 1.0f / (near - far);
    P.At(3, 0) = -1.0f;
    P.At(3, 1) = -1.0f;
    P.At(3, 2) = near / (near - far);
    return P;
}

// A viewport field: truncated, never negative, never past the client (NaN gives 0).
uint32_t ViewportUnits(float value, float limit) {
    // Written as a negated comparison so that NaN lands here too. Both bounds are tested before
    // the cast, since converting a float outside the target's range is undefined.
    if (!(value > 0.0f))
        return 0;
    if (value >= limit)
        return static_cast<uint32_t>(limit);
    return static_cast<uint32_t>(value);
}

void ClientSize(float& width, float& height) {
    // Without an application both sizes stay 0, and CameraViewport then yields a viewport of
    // zeros.
    width = height = 0.0f;
    if (cApplication* app = cApplication::Instance()) {
        width = static_cast<float>(app->m_client_rect.right - app->m_client_rect.left);
        height = static_cast<float>(app->m_client_rect.bottom - app->m_client_rect.top);
    }
}

D3DMATRIX ToD3D(const cMatrix4& matrix) {
    D3DMATRIX m;
    // Both sides hold 16 floats in the same row order, so the bytes are copied without
    // transposing.
    std::memcpy(&m.m[0][0], matrix.m, sizeof(m.m));
    return m;
}

} // namespace

// Places the rectangle in the client area. For an 800 x 600 camera in a 1600 x 900 client, the
// margin is (1600 - 1200) / 2 = 200 and both scales are 1.5, so the rectangle (0, 0, 400, 300)
// gives x 200, y 450, width 600, height 450. width and height must not be 0.
cViewportRect CameraViewport(const cViewRect& rect, float width, float height, float client_width,
                             float client_height) {
    float sx = client_width / width;
    const float sy = client_height / height;
    float margin = 0.0f;
    // A client wider than 3:2 draws into a centred 4:3 field; the rectangle is scaled onto that field.
    if (client_width / client_height > 1.5f) {
        margin = (client_width - 4.0f * client_height / 3.0f) * 0.5f;
        sx = (client_width - 2.0f * margin) / width;
    }
    cViewportRect viewport;
    viewport.x = ViewportUnits(rect.min_x * sx + margin, client_width);
    // The rectangle's y grows upward and the viewport's downward, so the top edge is measured from
    // max_y.
    viewport.y = ViewportUnits((height - rect.max_y) * sy, client_height);
    viewport.width = ViewportUnits((rect.max_x - rect.min_x) * sx, client_width);
    viewport.height = ViewportUnits((rect.max_y - rect.min_y) * sy, client_height);
    return viewport;
}

Camera_D3D7::Camera_D3D7(uint32_t kind) : Camera(kind) {}

void Camera_D3D7::SetAspect(float) {
    // Everything the matrices below depend on. A new field that feeds them must be added here, or
    // a change to it alone would return early with stale matrices.
    const Inputs inputs{m_kind,       m_near,       m_far,        m_field_of_view, m_width,     m_height,
                        m_rotation_x, m_rotation_z, m_position.x, m_position.y,    m_position.z};
    if (m_built_from == inputs)
        return;
    m_built_from = inputs;
    if (m_kind == CAMERA_PERSPECTIVE) {
        m_proj = Perspective(m_field_of_view, m_near, m_far);
        m_proj_z_biased = Perspective(m_field_of_view, m_near, m_far + 1.0f);
        m_projection = m_proj;
    } else {
        m_proj = Orthographic(m_width, m_height, m_near, m_far);
        // The further far plane lowers depth slightly: with near 1 and far 1000, z = -500 gives
        // 499 / 999 = 0.4995 plainly and 499 / 1000 = 0.499 here.
        m_proj_z_biased = Orthographic(m_width, m_height, m_near, m_far + 1.0f);
        // The frustum gets a projection of its own, whose depth runs from -1 at z = -near to 1 at
        // z = -far, instead of the device's 0 to 1. The perspective branch shares one matrix for
        // both.
        cMatrix4 P;
        P.At(0, 0) = 2.0f / m_width;
        P.At(1, 1) = 2.0f / m_height;
        P.At(2, 2) = -2.0f / (m_far - m_near);
        P.At(3, 0) = -1.0f;
        P.At(3, 1) = -1.0f;
        P.At(3, 2) = -(m_far + m_near) / (m_far - m_near);
        m_projection = P;
    }
    cMatrix4 V;
    cMatrix4::RotateX(V, m_rotation_x);
    cMatrix4::RotateZ(V, -m_rotation_z);
    cMatrix4 T = cMatrix4::Translation(m_position);
    // The product is formed with the translation in the last column; transposing the result
    // afterwards brings it back to row vectors, with the translation in row 3.
    cMatrix4::Transpose(T);
    cMatrix4::Multiply(m_view, V, T);
    cMatrix4::Transpose(m_view);
    m_view_axis = {m_view.At(2, 0), m_view.At(2, 1), m_view.At(2, 2)};
    m_view_axis.Normalize();
    // Comes last because it needs both the finished view and the projection.
    m_frustum.Build(m_view, m_projection);
}

bool Camera_D3D7::DeviceTransforms(bool z_biased, cCameraTransforms& out) const {
    out.view = m_view;
    // Flips z in the copy's three rotation rows only; m_view, which the frustum was built from,
    // keeps its sign.
    out.view.At(0, 2) = -out.view.At(0, 2);
    out.view.At(1, 2) = -out.view.At(1, 2);
    out.view.At(2, 2) = -out.view.At(2, 2);
    float client_width, client_height;
    ClientSize(client_width, client_height);
    // This method is const, so the default rectangle is formed locally; Apply stores the same
    // values in the member.
    const cViewRect r = m_keep_rect ? m_view_rect : cViewRect{0.0f, 0.0f, m_width, m_height};
    const cViewportRect placed = CameraViewport(r, m_width, m_height, client_width, client_height);
    out.x = placed.x;
    out.y = placed.y;
    out.width = placed.width;
    out.height = placed.height;
    // Stretches the rectangle to the camera's full size. With width 800 and a rectangle from x =
    // 200 to 600, kx is 2 and the offset -400, so without rotation 200 maps to 0 and 600 to 800. A
    // rectangle of no extent would divide by 0.
    const float kx = m_width / (r.max_x - r.min_x);
    const float ky = m_height / (r.max_y - r.min_y);
    for (int column = 0; column < 3; ++column) {
        out.view.At(0, column) *= kx;
        out.view.At(1, column) *= ky;
    }
    // Replaces the x and y translation instead of adding to it, so m_position's x and y do not
    // reach the device's view.
    out.view.At(3, 0) = -r.min_x * kx;
    out.view.At(3, 1) = -r.min_y * ky;
    out.projection = z_biased ? m_proj_z_biased : m_proj;
    return true;
}

void Camera_D3D7::Apply(bool z_biased) {
    if (!m_device)
        return;
    if (!m_keep_rect)
        m_view_rect = {0.0f, 0.0f, m_width, m_height};
    cCameraTransforms transforms;
    DeviceTransforms(z_biased, transforms);

    D3DVIEWPORT7 viewport;
    m_device->GetViewport(&viewport);
    viewport.dwX = transforms.x;
    viewport.dwY = transforms.y;
    viewport.dwWidth = transforms.width;
    viewport.dwHeight = transforms.height;
    viewport.dvMinZ = 0.0f;
    viewport.dvMaxZ = 1.0f;
    m_device->SetViewport(&viewport);

    D3DMATRIX d3d_view = ToD3D(transforms.view);
    m_device->SetTransform(D3DTRANSFORMSTATE_VIEW, &d3d_view);

    D3DMATRIX projection = ToD3D(transforms.projection);
    // DeviceTransforms has already picked the matrix; the branches differ only in the text given
    // to the check.
    if (z_biased)
        QV_CHECK_DX(m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection),
                    "m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, m_proj_z_biased)");
    else
        QV_CHECK_DX(m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection),
                    "m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, m_proj)");
}
