// SpriteManager: the list of sprite batches, rebuilt once per render pass after the particle systems.
// It creates and copies batches; their owners delete them through it.
#pragma once

#include "engine/render/slotlist.h"

#include <cstdint>

class CameraHandle;
class ShaderHandle;
class SpriteBatch;

class SpriteManager {
public:
    SpriteManager() = default;
    SpriteManager(const SpriteManager&) = delete;
    SpriteManager& operator=(const SpriteManager&) = delete;
    // The batches belong to their owners and are not deleted.
    virtual ~SpriteManager() = default;

    // The manager of the graphics system; null when there is none.
    static SpriteManager* Existing();

    // Every listed batch's update, in slot order.
    void Update();
    // A new batch (the default camera when none is given), listed.
    SpriteBatch* CreateBatch(const ShaderHandle& shader, uint32_t sprite_count, CameraHandle* camera = nullptr);
    // A listed copy of the batch.
    SpriteBatch* CloneBatch(const SpriteBatch& batch);
    // Deletes the batch when it was listed.
    void DestroyBatch(SpriteBatch* batch);

    SlotList<SpriteBatch> m_batches;
};
