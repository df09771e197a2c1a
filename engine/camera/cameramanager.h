// CameraManager: creates the cameras and hands out their handles, rebuilds every camera once per frame
// for the client area, and applies the camera of each draw when it differs from the one applied last.
// It makes a default perspective camera at construction.
#pragma once

#include "engine/camera/camerahandle.h"

#include <cstdint>
#include <deque>
#include <vector>

class CameraManager {
public:
    CameraManager();
    // Destroys the default camera, then deletes every other live handle.
    virtual ~CameraManager();

    // A new Camera_D3D7 of the kind, in the oldest freed slot or a new one at the end.
    CameraHandle* CreateCamera(uint32_t kind);
    // Deletes a handle the manager holds and frees its slot; null or a foreign handle does nothing.
    void DestroyCamera(CameraHandle* handle);
    // Every frame before anything is drawn: the viewport becomes the client area, every live camera is
    // rebuilt for its aspect, and the next draw applies its camera again.
    void UpdateViewport();
    // For a draw: applies the camera when the handle or the projection choice differs from the pair
    // applied last, and records the pair.
    void Apply(CameraHandle* handle, bool z_biased);

    uint32_t m_viewport_x = 0;
    uint32_t m_viewport_y = 0;
    uint32_t m_viewport_width = 0;
    uint32_t m_viewport_height = 0;
    std::deque<uint32_t> m_free;        // freed slot indices, oldest first
    std::vector<uint32_t> m_live;       // slot indices, in creation order
    std::vector<CameraHandle*> m_slots; // owned
    CameraHandle* m_default_camera = nullptr;
    CameraHandle* m_last_camera = nullptr;
    uint8_t m_last_choice = 0;
};
