// SpriteBatch: up to a fixed number of camera-facing square sprites drawn as one model instance. The
// procedural "sprites" model holds four vertices and six indices per sprite; once per render pass the
// live sprites are rewritten facing the camera (optionally sorted far to near) into the first quads,
// so the whole batch is one indexed draw in the render queue.
#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/vector3.h"
#include "engine/model/modelinstance.h"

#include <cstdint>
#include <deque>
#include <vector>

class CameraHandle;
class ShaderHandle;

// What AddSprite answers when the batch is full.
constexpr uint32_t SPRITE_NONE = 0xFFFFFFFF;
// 16-bit indices address 65536 vertices: four per sprite.
constexpr uint32_t SPRITE_BATCH_MAX = 16384;
// The model flags of the "sprites" model and the extra flags of its instance.
constexpr uint32_t SPRITE_MODEL_FLAGS = 0x100009;
constexpr uint32_t SPRITE_INSTANCE_FLAGS = 0xC8480;

struct Sprite {
    uint8_t free = 1;
    float depth_key = 0.0f; // written by the update when sorting
    cVector3 position;
    float size = 0.0f;  // half the side of the square
    float angle = 0.0f; // radians about the view axis
    cColor colour;
};

class SpriteBatch {
public:
    // The camera manager's default camera when none is given. A capacity above SPRITE_BATCH_MAX is
    // held to it with an error entry.
    SpriteBatch(CameraHandle* camera, uint32_t capacity, const ShaderHandle& shader);
    // Same capacity and camera; its own model and instance with the source's shader; the source's sprites.
    SpriteBatch(const SpriteBatch& source);
    SpriteBatch& operator=(const SpriteBatch&) = delete;
    // Deletes the instance, which releases the model.
    virtual ~SpriteBatch();

    // The index of the new sprite (angle 0), or SPRITE_NONE when no slot is free.
    uint32_t AddSprite(const cVector3& position, float size, const cColor& colour);
    // Frees the slot; an index out of range or already free does nothing.
    void RemoveSprite(uint32_t index);
    void SetShader(const ShaderHandle& shader);
    void SetVisible(bool visible);
    bool IsVisible() const;
    // Rewrites the live sprites facing the camera; nothing while the instance is not visible.
    void Update();

    Sprite& GetSprite(uint32_t index) { return m_sprites[index]; }
    ModelInstance* GetInstance() const { return m_instance; }

    std::deque<uint32_t> m_free; // taken from and returned to the back
    uint32_t m_capacity = 0;
    std::vector<Sprite> m_sprites;
    std::vector<Sprite*> m_draw_list;
    CameraHandle* m_camera = nullptr;
    ModelInstance* m_instance = nullptr; // owned
    uint8_t m_depth_sort = 1;

private:
    // The model and the instance; the indices and texture coordinates are written once.
    void BuildModel();
};
