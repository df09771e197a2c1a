/*
 * Sets the ambient colour and the live lights on the device and passes change notices on to them.
 * Without a graphics system and its render system, both methods return early.
 */
#include "engine/light/lightmanager.h"

#include "engine/render/graphicssystem.h"

LightManager::~LightManager() {
    for (LightHandle* handle : m_slots)
        delete handle;
}

void LightManager::Apply() {
    GraphicsSystem* graphics = GraphicsSystem::Existing();
    if (!graphics || !graphics->m_render_system)
        return;
    graphics->m_render_system->SetAmbient(m_ambient);
    for (uint32_t index : m_live)
        if (Light* light = m_slots[index]->Get())
            light->Apply();
}

void LightManager::Enable(bool on) {
    GraphicsSystem* graphics = GraphicsSystem::Existing();
    if (!graphics || !graphics->m_render_system)
        return;
    graphics->m_render_system->SetLighting(on);
    // Switching off leaves the byte set, so the notice waits for the next switch-on.
    if (!on || !graphics->m_lights_changed)
        return;
    for (uint32_t index : m_live)
        if (Light* light = m_slots[index]->Get())
            light->OnLightsChanged();
    graphics->m_lights_changed = 0;
}
