// Camera: turns the world into the picture. It owns a view matrix, the projection its frustum is built
// from, the frustum itself and a view rectangle; Camera_D3D7 adds the two projections the device gets.
// Kind 0 is perspective with a 4:3 aspect built in; every other kind is orthographic.
#pragma once

#include "engine/camera/frustum.h"
#include "engine/core/maths/matrix4.h"
#include "engine/core/maths/vector3.h"

#include <cstdint>

constexpr uint32_t CAMERA_PERSPECTIVE = 0;
constexpr uint32_t CAMERA_ORTHOGRAPHIC = 1;

// Minimum x, minimum y, maximum x, maximum y, in the units of width and height, y growing upward.
struct cViewRect {
    float min_x = 0.0f;
    float min_y = 0.0f;
    float max_x = 1.0f;
    float max_y = 1.0f;
};

// What a camera's Apply gives the device: view and projection (row vectors) and the viewport in pixels.
struct cCameraTransforms {
    cMatrix4 view;
    cMatrix4 projection;
    uint32_t x = 0, y = 0, width = 0, height = 0;
};

class Camera {
public:
    explicit Camera(uint32_t kind) : m_kind(kind) {}
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;
    virtual ~Camera() = default;

    // Rebuilds the matrices and the frustum (the aspect does not enter them: the picture is 4:3).
    virtual void SetAspect(float aspect) = 0;
    // Sets viewport, view and projection on the device; the choice selects the projection whose far
    // distance lies 1.0 further.
    virtual void Apply(bool z_biased) = 0;
    // What Apply with the same choice would set now; false when the camera sets nothing.
    virtual bool DeviceTransforms(bool /*z_biased*/, cCameraTransforms& /*out*/) const { return false; }

    uint32_t m_kind;
    float m_near = 1.0f;
    float m_far = 1000.0f;
    float m_field_of_view = 90.0f; // degrees, perspective only
    float m_width = 1.0f;          // orthographic width; reference width of the view rectangle
    float m_height = 1.0f;
    cViewRect m_view_rect;
    uint8_t m_keep_rect = 0;   // 0: every Apply resets the rectangle to (0, 0, width, height)
    float m_rotation_x = 0.0f; // radians
    float m_rotation_z = 0.0f;
    cVector3 m_position;
    cMatrix4 m_projection; // the projection the frustum is built from
    cMatrix4 m_view;
    cVector3 m_view_axis; // normalised third row of the view matrix
    Frustum m_frustum;
};
