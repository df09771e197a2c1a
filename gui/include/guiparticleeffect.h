// GUIParticleEffect: a particle system shown inside a window. It holds its own copy of a template,
// attached (hidden) to the window's visual until it is started at a point.
#pragma once

#include <memory>

class GUIWindow;
class ParticleSystem;

class GUIParticleEffect {
public:
    // A copy of the template (none without one) attached hidden to the window; a duration above 0
    // replaces the copy's emission time.
    GUIParticleEffect(const ParticleSystem* particle_template, GUIWindow* window, float duration);
    // Detaches the sprites from the window, then deletes the copy. Must run before the window goes.
    virtual ~GUIParticleEffect();
    GUIParticleEffect(const GUIParticleEffect&) = delete;
    GUIParticleEffect& operator=(const GUIParticleEffect&) = delete;

    // The emitter moves to the point, the sprites are shown and emitting starts; nothing without a copy.
    void Start(float x, float y, float z);

    GUIWindow* m_window = nullptr;                     // not owned
    std::unique_ptr<ParticleSystem> m_particle_system; // null without a template
};
