// GraphicsSystem: the graphics service. It binds the video settings to their configuration keys,
// measures the desktop, creates the render system (which creates the device and places the window),
// holds the scene managers and calls the frame listeners once per rendered frame.
#pragma once

#include "engine/core/sharedptr.h"
#include "engine/core/singleton.h"
#include "engine/render/rendersystem.h"

#include <cstdint>
#include <vector>

class FrameListener;
class CameraManager;
class LightManager;
class ModelManager;
class SpriteManager;
class ParticleManager;
class TextureManager;

class GraphicsSystem : public cSingletonBase {
public:
    // Get-or-create.
    static GraphicsSystem* Instance();
    static GraphicsSystem* CreateInstance();
    // The instance when one exists; never creates it.
    static GraphicsSystem* Existing();
    // Set by the constructor, cleared by the destructor.
    static bool IsAlive();

    GraphicsSystem();
    ~GraphicsSystem() override;

    // The frame render pass begins with this: the lost-device test, then every frame listener.
    void BeginRender();
    // Applies a changed video mode at once: the next drawn instance sets every render state again, the
    // render system checks the mode, then recreates the device and restores the device objects.
    void SwitchDisplayMode();

    // Listed once, in registration order.
    void AddFrameListener(FrameListener* listener);
    void RemoveFrameListener(FrameListener* listener);

    cSharedPtr<RenderSystem> m_render_system;
    std::vector<FrameListener*> m_frame_listeners; // not owned
    // The scene managers, owned: made in this order after the render system, deleted before it.
    CameraManager* m_camera_manager = nullptr;
    LightManager* m_light_manager = nullptr;
    ModelManager* m_model_manager = nullptr;
    SpriteManager* m_sprite_manager = nullptr;
    ParticleManager* m_particle_manager = nullptr;
    // The texture cache, owned: made after the render system, deleted before it.
    TextureManager* m_texture_manager = nullptr;
    uint8_t m_lights_changed = 0;
};
