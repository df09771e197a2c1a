/*
 * Reaches the particle manager through the graphics system, and updates the listed systems by
 * passing a callback to the slot list.
 */
#include "engine/particle/particlemanager.h"

#include "engine/particle/particlesystem.h"
#include "engine/render/graphicssystem.h"

ParticleManager* ParticleManager::Existing() {
    GraphicsSystem* graphics = GraphicsSystem::Existing();
    return graphics ? graphics->m_particle_manager : nullptr;
}

void ParticleManager::Update() {
    m_systems.ForEach([](ParticleSystem* system) { system->Update(); });
}
