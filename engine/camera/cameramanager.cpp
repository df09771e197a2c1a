/*
 * Keeps camera handles in numbered slots and spares the device repeated work between draws.
 * Creation takes a freed slot or appends one, and destruction returns the slot for reuse, so an
 * index in the live list always leads to a handle. UpdateViewport has to run before the draws of a
 * frame, because it reshapes the cameras and forgets the applied one, which makes the next Apply
 * reach the device.
 */
#include "engine/camera/cameramanager.h"

#include "engine/camera/camera_d3d7.h"
#include "gui/sources/application.h"

#include <algorithm>

CameraManager::CameraManager() {
    m_default_camera = CreateCamera(CAMERA_PERSPECTIVE);
}

CameraManager::~CameraManager() {
    // Going through DestroyCamera takes the default camera's index out of the live list, so the
    // loop below does not delete it a second time.
    DestroyCamera(m_default_camera);
    m_default_camera = nullptr;
    for (uint32_t index : m_live) {
        delete m_slots[index];
        m_slots[index] = nullptr;
    }
    m_live.clear();
}

CameraHandle* CameraManager::CreateCamera(uint32_t kind) {
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.front();
        m_free.pop_front();
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.push_back(nullptr);
    }
    m_live.push_back(index);
    auto* handle = new CameraHandle(new Camera_D3D7(kind));
    m_slots[index] = handle;
    return handle;
}

void CameraManager::DestroyCamera(CameraHandle* handle) {
    if (!handle)
        return;
    auto live = std::find_if(m_live.begin(), m_live.end(), [&](uint32_t index) { return m_slots[index] == handle; });
    if (live == m_live.end())
        return;
    const uint32_t index = *live;
    // A later handle may be allocated at the same address; were the old pointer kept, Apply would
    // take the new camera for the one already applied.
    if (m_last_camera == handle)
        m_last_camera = nullptr;
    delete handle;
    m_slots[index] = nullptr;
    m_free.push_back(index);
    m_live.erase(live);
}

void CameraManager::UpdateViewport() {
    cApplication* app = cApplication::Instance();
    const RECT client = app ? app->m_client_rect : RECT{};
    m_viewport_x = 0;
    m_viewport_y = 0;
    m_viewport_width = static_cast<uint32_t>(std::max<int32_t>(0, client.right - client.left));
    m_viewport_height = static_cast<uint32_t>(std::max<int32_t>(0, client.bottom - client.top));
    const float aspect = static_cast<float>(m_viewport_width) / static_cast<float>(m_viewport_height);
    for (uint32_t index : m_live)
        m_slots[index]->SetAspect(aspect);
    m_last_camera = nullptr;
}

void CameraManager::Apply(CameraHandle* handle, bool z_biased) {
    if (handle == m_last_camera && m_last_choice == static_cast<uint8_t>(z_biased))
        return;
    if (handle)
        handle->Apply(z_biased);
    m_last_camera = handle;
    m_last_choice = static_cast<uint8_t>(z_biased);
}
