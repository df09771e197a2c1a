/*
 * Brings rendering up in the constructor and takes it down in the destructor: settings and desktop
 * size come first, then the render system that depends on them, then the managers and resource
 * types. Each frame starts in BeginRender, which tests the device before the listeners run, so
 * they meet the outcome of that test. Listeners are held as plain pointers and must be removed
 * before they are destroyed.
 */
#include "engine/render/graphicssystem.h"

#include "engine/camera/cameramanager.h"
#include "engine/core/log/config.h"
#include "engine/light/lightmanager.h"
#include "engine/model/modelinstance.h"
#include "engine/model/modelmanager.h"
#include "engine/model/modelresource.h"
#include "engine/model/spritemanager.h"
#include "engine/particle/particlemanager.h"
#include "engine/particle/particleresource.h"
#include "engine/render/framelistener.h"
#include "engine/render/rendersystem_d3d7.h"
#include "engine/render/videosettings.h"
#include "engine/shaders/shaderresource.h"
#include "engine/texture/texturemanager.h"
#include "engine/texture/textureresource.h"

#include <algorithm>

namespace {
GraphicsSystem* g_graphics_system = nullptr;
bool g_graphics_alive = false;
} // namespace

GraphicsSystem* GraphicsSystem::Instance() {
    return GetSingleton(g_graphics_system);
}
GraphicsSystem* GraphicsSystem::CreateInstance() {
    return CreateSingleton(g_graphics_system);
}
GraphicsSystem* GraphicsSystem::Existing() {
    return g_graphics_system;
}
bool GraphicsSystem::IsAlive() {
    return g_graphics_alive;
}

GraphicsSystem::GraphicsSystem() {
    g_graphics_alive = true;
    // The accessor stores the object only after construction; the render system's users need it now.
    g_graphics_system = this;
    // The settings must be bound to the configuration before their sizes are checked.
    g_video_settings.Bind(*cConfig::Instance());
    g_video_settings.CheckSizes();
    const DesktopDisplay desktop = GetDesktopDisplay();
    g_video_settings.MeasureDesktop(desktop.width, desktop.height, desktop.bits_per_pixel);
    // A constructor that throws gets no destructor call, so the handler has to undo the two
    // globals itself.
    try {
        m_render_system.Reset(RenderSystem_D3D7::Create());
    } catch (...) {
        // A fatal entry unwinds out of the construction: leave no dangling instance behind.
        g_graphics_system = nullptr;
        g_graphics_alive = false;
        throw;
    }
    m_texture_manager = new TextureManager();
    m_camera_manager = new CameraManager();
    m_light_manager = new LightManager();
    m_model_manager = new ModelManager();
    m_sprite_manager = new SpriteManager();
    m_particle_manager = new ParticleManager();
    m_lights_changed = 0;
    // A new device has none of the states the instances applied last.
    ModelInstance::ResetRenderStateCache();
    // The first registration creates the resource manager.
    TextureResource::RegisterType();
    ShaderResource::RegisterType();
    ModelResource::RegisterType();
    ParticleResource::RegisterType();
    ParticlesResource::RegisterType();
}

GraphicsSystem::~GraphicsSystem() {
    // Emptied first, so a listener that goes away during the deletions below is simply not found
    // when it asks to be removed.
    m_frame_listeners.clear();
    // The queue first: the instances it deletes hold cameras and shaders of the managers below.
    delete m_model_manager;
    m_model_manager = nullptr;
    delete m_particle_manager;
    m_particle_manager = nullptr;
    delete m_sprite_manager;
    m_sprite_manager = nullptr;
    delete m_camera_manager;
    m_camera_manager = nullptr;
    delete m_light_manager;
    m_light_manager = nullptr;
    delete m_texture_manager;
    m_texture_manager = nullptr;
    m_render_system.Reset();
    // Cleared only after the managers are deleted, so Existing() and IsAlive() still answer for
    // this instance while their destructors run.
    g_graphics_alive = false;
    if (g_graphics_system == this)
        g_graphics_system = nullptr;
}

void GraphicsSystem::BeginRender() {
    if (m_render_system)
        m_render_system->TestDevice();
    // Goes by index and reads the size again each turn, because OnFrame may add a listener and
    // move the vector's storage; the new one is then called in this same frame.
    for (size_t i = 0; i < m_frame_listeners.size(); ++i)
        m_frame_listeners[i]->OnFrame();
}

void GraphicsSystem::SwitchDisplayMode() {
    if (!m_render_system)
        return;
    if (m_model_manager)
        m_model_manager->m_force_states = 1;
    m_render_system->CheckModeChanged();
    m_render_system->Reset(3);
}

void GraphicsSystem::AddFrameListener(FrameListener* listener) {
    // Adding a listener again changes nothing, and it keeps its first place in the order.
    if (std::find(m_frame_listeners.begin(), m_frame_listeners.end(), listener) == m_frame_listeners.end())
        m_frame_listeners.push_back(listener);
}

void GraphicsSystem::RemoveFrameListener(FrameListener* listener) {
    auto found = std::find(m_frame_listeners.begin(), m_frame_listeners.end(), listener);
    if (found != m_frame_listeners.end())
        m_frame_listeners.erase(found);
}
