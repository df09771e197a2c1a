// ParticleManager: the list of particle systems, each updated once per render pass before the sprite
// batches are rebuilt. Systems list themselves while they live.
#pragma once

#include "engine/render/slotlist.h"

class ParticleSystem;

class ParticleManager {
public:
    ParticleManager() = default;
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;
    // The systems belong to their owners and are not deleted.
    virtual ~ParticleManager() = default;

    // The manager of the graphics system; null when there is none.
    static ParticleManager* Existing();

    // Every listed system's update, in slot order.
    void Update();

    SlotList<ParticleSystem> m_systems;
};
