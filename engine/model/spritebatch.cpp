/*
 * Keeps a fixed pool of sprites and turns the live ones into quads of a single model instance.
 * Adding and removing change only the pool; Update later writes corners and colours to the vertex
 * buffer and sets how many indices are drawn. m_free and the sprites' free flags describe the same
 * state and must change together. The draw list points into m_sprites, so that vector must not be
 * resized while the list is in use.
 */
#include "engine/model/spritebatch.h"

#include "engine/camera/cameramanager.h"
#include "engine/core/log/logger.h"
#include "engine/core/maths/matrix4.h"
#include "engine/model/model.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/vertexbuffer.h"

#include <algorithm>
#include <cmath>

namespace {

CameraHandle* CameraOrDefault(CameraHandle* camera) {
    if (camera)
        return camera;
    GraphicsSystem* graphics = GraphicsSystem::Instance();
    return graphics && graphics->m_camera_manager ? graphics->m_camera_manager->m_default_camera : nullptr;
}

// At the limit, 16384 sprites use vertices 0 to 65535, the last one a 16-bit index can name.
uint32_t HeldCapacity(uint32_t capacity) {
    if (capacity <= SPRITE_BATCH_MAX)
        return capacity;
    QV_LOG_ERROR("Sprite batch of %u sprites is held to %u", capacity, SPRITE_BATCH_MAX);
    return SPRITE_BATCH_MAX;
}

} // namespace

SpriteBatch::SpriteBatch(CameraHandle* camera, uint32_t capacity, const ShaderHandle& shader)
    : m_capacity(HeldCapacity(capacity)), m_camera(CameraOrDefault(camera)) {
    // Needs the capacity and the camera already set, and creates the m_instance used below.
    BuildModel();
    m_instance->SetShader(shader);
    m_sprites.resize(m_capacity);
    m_draw_list.reserve(m_capacity);
    // Slots are taken from the back, so a batch of 4 hands out 3, 2, 1, 0, and a slot just freed
    // is the next one used.
    for (uint32_t i = 0; i < m_capacity; ++i)
        m_free.push_back(i);
}

SpriteBatch::SpriteBatch(const SpriteBatch& source)
    : m_free(source.m_free), m_capacity(source.m_capacity), m_sprites(source.m_sprites), m_camera(source.m_camera),
      m_depth_sort(source.m_depth_sort) {
    BuildModel();
    m_instance->SetShader(source.m_instance->m_shader.m_handle);
    // The draw list is not copied, since its pointers lead to the source's sprites; Update fills
    // it from this batch's own.
    m_draw_list.reserve(m_capacity);
}

SpriteBatch::~SpriteBatch() {
    delete m_instance;
}

void SpriteBatch::BuildModel() {
    const uint32_t vertex_count = 4 * m_capacity;
    const uint32_t index_count = 6 * m_capacity;
    auto* model = new Model(SPRITE_MODEL_FLAGS, "sprites", vertex_count, index_count);
    if (vertex_count) {
        auto* vertices = static_cast<Vertex*>(model->m_vertex_buffer->m_buffer->Lock(0, vertex_count));
        // This order must match the corners in Update: u grows along R and v along U.
        static const float UV[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        for (uint32_t i = 0; i < vertex_count; ++i) {
            vertices[i].u = UV[i % 4][0];
            vertices[i].v = UV[i % 4][1];
        }
        model->m_vertex_buffer->m_buffer->Unlock();
        uint32_t count = index_count;
        auto* indices = static_cast<uint16_t*>(model->m_index_buffer->m_buffer->Lock(0, count));
        WriteQuadIndices(indices, m_capacity);
        model->m_index_buffer->m_buffer->Unlock();
    }
    m_instance = new ModelInstance(ModelHandle(model), m_camera, SPRITE_INSTANCE_FLAGS);
    m_instance->m_coloured_draw = 0;
}

uint32_t SpriteBatch::AddSprite(const cVector3& position, float size, const cColor& colour) {
    if (m_free.empty())
        return SPRITE_NONE;
    const uint32_t index = m_free.back();
    m_free.pop_back();
    Sprite& sprite = m_sprites[index];
    sprite.free = 0;
    sprite.position = position;
    sprite.size = size;
    sprite.colour = colour;
    // The slot may have been used before, so an old angle has to be cleared.
    sprite.angle = 0.0f;
    return index;
}

void SpriteBatch::RemoveSprite(uint32_t index) {
    // A stale or foreign index must not put a slot into the free list twice.
    if (index >= m_capacity || m_sprites[index].free)
        return;
    m_sprites[index].free = 1;
    m_free.push_back(index);
}

void SpriteBatch::SetShader(const ShaderHandle& shader) {
    m_instance->SetShader(shader);
}

void SpriteBatch::SetVisible(bool visible) {
    m_instance->SetVisible(visible);
}

bool SpriteBatch::IsVisible() const {
    return m_instance->IsVisible();
}

void SpriteBatch::Update() {
    if (!IsVisible() || !m_camera || !m_camera->Get())
        return;
    const Camera& camera = *m_camera->Get();
    // For a view without scale the transpose undoes its rotation, so the first three rows become
    // the camera's axes in world space.
    cMatrix4 axes = camera.m_view;
    cMatrix4::Transpose(axes);
    const cVector3 R(axes.At(0, 0), axes.At(0, 1), axes.At(0, 2));
    const cVector3 U(axes.At(1, 0), axes.At(1, 1), axes.At(1, 2));
    const cVector3 F(axes.At(2, 0), axes.At(2, 1), axes.At(2, 2));
    const cVector3 P = camera.m_position;

    m_draw_list.clear();
    for (Sprite& sprite : m_sprites) {
        if (sprite.free)
            continue;
        if (m_depth_sort) {
            sprite.depth_key = cVector3::Dot(F, P - sprite.position);
            // NaN compares false with everything, which would break the ordering std::stable_sort
            // requires.
            if (std::isnan(sprite.depth_key))
                sprite.depth_key = 0.0f;
        }
        m_draw_list.push_back(&sprite);
    }
    // Larger keys go first. Equal keys keep slot order, so such sprites do not swap places between
    // frames.
    if (m_depth_sort)
        std::stable_sort(m_draw_list.begin(), m_draw_list.end(),
                         [](const Sprite* a, const Sprite* b) { return a->depth_key > b->depth_key; });

    Model* model = m_instance->m_model.Get();
    const uint32_t n = static_cast<uint32_t>(m_draw_list.size());
    if (n) {
        VertexBuffer& buffer = *m_instance->m_vertex_buffer->m_buffer;
        // Live sprites are packed into the first quads whatever their slots: three of them fill
        // vertices 0 to 11.
        auto* vertices = static_cast<Vertex*>(buffer.Lock(0, 4 * n));
        for (uint32_t j = 0; j < n; ++j) {
            const Sprite& sprite = *m_draw_list[j];
            const cVector3& p = sprite.position;
            const float s = sprite.size;
            cVector3 corners[4] = {p + (-R - U) * s, p + (-R + U) * s, p + (R - U) * s, p + (R + U) * s};
            if (std::fabs(sprite.angle) > 0.00001f) {
                cMatrix4 turn;
                cMatrix4::RotateAxis(turn, F, sprite.angle);
                // Turning the offset from the centre keeps the sprite in place; turning the corner
                // itself would swing it round the world origin.
                for (cVector3& c : corners)
                    c = p + cMatrix4::TransformPoint(c - p, turn);
            }
            const uint32_t colour = ColorToD3DColor(sprite.colour);
            for (uint32_t k = 0; k < 4; ++k) {
                Vertex& v = vertices[4 * j + k];
                v.x = corners[k].x;
                v.y = corners[k].y;
                v.z = corners[k].z;
                v.diffuse = colour;
            }
        }
        buffer.Unlock();
    }
    // Also runs with no live sprites, when 0 indices keep old quads from being drawn; three
    // sprites give 18. The count belongs to the model, so batches cannot share one.
    model->m_index_count = 6 * n;
}
