/*
 * Plays a private copy of a particle template inside a window. The constructor attaches its
 * sprites hidden, and Start places the system, shows the sprites and begins emission.
 */
#include "gui/include/guiparticleeffect.h"

#include "engine/model/modelinstance.h"
#include "engine/particle/particlesystem.h"
#include "gui/include/guiwindow.h"

// A null template leaves the object empty and Start does nothing. A duration of zero or less keeps
// the template's emission time.
GUIParticleEffect::GUIParticleEffect(const ParticleSystem* particle_template, GUIWindow* window, float duration) {
    if (!particle_template)
        return;
    m_window = window;
    m_particle_system = std::make_unique<ParticleSystem>(*particle_template);
    if (duration > 0.0f)
        m_particle_system->m_params.emission_time = duration;
    if (ModelInstance* sprites = m_particle_system->GetInstance()) {
        sprites->SetVisible(false);
        if (m_window)
            m_window->m_visual.AddObject(sprites);
    }
}

// The sprites belong to the particle system, so the window's visual must drop them before it is
// destroyed. The window must outlive this effect.
GUIParticleEffect::~GUIParticleEffect() {
    if (m_particle_system && m_window)
        if (ModelInstance* sprites = m_particle_system->GetInstance())
            m_window->m_visual.RemoveObject(sprites);
    m_particle_system.reset();
}

void GUIParticleEffect::Start(float x, float y, float z) {
    if (!m_particle_system)
        return;
    m_particle_system->m_position = cVector3(x, y, z);
    if (ModelInstance* sprites = m_particle_system->GetInstance())
        sprites->SetVisible(true);
    m_particle_system->m_emitting = 1;
}
