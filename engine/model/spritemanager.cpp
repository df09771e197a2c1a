/*
 * Lists the batches it creates or copies and updates them together, while their owners decide how
 * long they live.
 */
#include "engine/model/spritemanager.h"

#include "engine/model/spritebatch.h"
#include "engine/render/graphicssystem.h"

SpriteManager* SpriteManager::Existing() {
    GraphicsSystem* graphics = GraphicsSystem::Existing();
    return graphics ? graphics->m_sprite_manager : nullptr;
}

void SpriteManager::Update() {
    m_batches.ForEach([](SpriteBatch* batch) { batch->Update(); });
}

SpriteBatch* SpriteManager::CreateBatch(const ShaderHandle& shader, uint32_t sprite_count, CameraHandle* camera) {
    auto* batch = new SpriteBatch(camera, sprite_count, shader);
    m_batches.Add(batch);
    return batch;
}

SpriteBatch* SpriteManager::CloneBatch(const SpriteBatch& batch) {
    auto* copy = new SpriteBatch(batch);
    m_batches.Add(copy);
    return copy;
}

// An unlisted pointer is left alone. Deleting a batch directly would leave its pointer in the list
// for the next Update to call.
void SpriteManager::DestroyBatch(SpriteBatch* batch) {
    if (m_batches.Remove(batch))
        delete batch;
}
