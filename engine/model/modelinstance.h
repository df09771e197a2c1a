// ModelInstance: one drawn copy of a model, with its own world matrix, colour, flags, bounds and
// animation controllers (one clone of each model track). Controllers that rewrite vertices get the
// instance's own copy of the model's buffers; every other instance shares the model's.
//
// An instance enters the render queue (ModelManager) while it is visible and not hidden; the queue
// updates, culls, sorts and draws it once per frame with its camera and its shader binding.
#pragma once

#include "engine/camera/frustum.h"
#include "engine/core/maths/color.h"
#include "engine/core/maths/matrix4.h"
#include "engine/model/animationplayer.h"
#include "engine/model/boundingbox.h"
#include "engine/model/modelhandle.h"
#include "engine/render/indexbufferholder.h"
#include "engine/render/vertexbufferholder.h"
#include "engine/shaders/shader.h"
#include "engine/shaders/shaderanimation.h"

#include <cstdint>
#include <string>
#include <vector>

class AnimationTrack;
class CameraHandle;

// Instance bits beside the model bits of the same word (INSTANCE_VISIBLE stands with the model bits).
constexpr uint32_t INSTANCE_LIGHTING = 0x40;         // lighting and normalised normals on
constexpr uint32_t INSTANCE_Z_ENABLE = 0x80;         // depth test
constexpr uint32_t INSTANCE_SORT_FIRST = 0x200;      // drawn first, by increasing view depth
constexpr uint32_t INSTANCE_SORT_SECOND = 0x400;     // drawn after, by decreasing view depth; every new instance
constexpr uint32_t INSTANCE_KEEP_DEPTH = 0x800;      // the owner sets the view depth
constexpr uint32_t INSTANCE_Z_BIASED = 0x1000;       // the camera's projection with the far plane 1.0 further
constexpr uint32_t INSTANCE_CULL_CW = 0x2000;        // cull clockwise faces; otherwise no culling
constexpr uint32_t INSTANCE_TWO_SIDED = 0x4000;      // two passes, counter-clockwise faces culled first
constexpr uint32_t INSTANCE_DYNAMIC_BOUNDS = 0x8000; // with MODEL_STATIC: the box is rebuilt every update
constexpr uint32_t INSTANCE_Z_WRITE = 0x80000;

class ModelInstance {
public:
    // Flags = the model's flags with the extra flags, in the second sort class; controllers cloned from
    // the model's tracks and shown at the first stored frame.
    // A visible instance enters the render queue.
    ModelInstance(const ModelHandle& model, CameraHandle* camera, uint32_t extra_flags);
    // The source's model, camera, flags (sort class kept), player, shader and coloured-draw switch; the
    // world matrix, colour, name and bounds start fresh.
    ModelInstance(const ModelInstance& source);
    ModelInstance& operator=(const ModelInstance&) = delete;
    // Leaves the render queue, deletes the controllers, then releases the buffers and the model.
    virtual ~ModelInstance();

    // One frame: advance the animation, evaluate the controllers, rebuild the box (0x8000 with a static
    // mesh), count the primitives (none when culled and out of view), then the view depth and the
    // controllers applied. An instance with controllers, all of them morph tracks, whose frame pair,
    // matrix, flags, model, camera and box are bit for bit those its last update started from gets that
    // update's box, view test, counts and depth again without evaluating; the controllers are still
    // applied.
    void Update(bool cull);
    // Draws with the world matrix, the render states of the flags, the shader and the bound buffers.
    void Draw();
    // The camera of the draw, then the depth, lighting and depth-write states the flags change (all of
    // them when the render queue forces it). The last states applied are shared by every instance.
    static void ApplyRenderStates(uint32_t flags, CameraHandle* camera);
    // Forgets the states applied last (a new device starts from nothing).
    static void ResetRenderStateCache();

    // Shown: the visible bit, and into the queue unless hidden. Hidden: out of the queue.
    void SetVisible(bool visible);
    bool IsVisible() const { return (m_flags & INSTANCE_VISIBLE) != 0; }
    // Hidden keeps the instance out of the queue whatever its visible bit; un-hiding lists it again.
    void SetHidden(bool hidden);
    // A fresh copy of the shader's description, its stage animation restarted.
    void SetShader(const ShaderHandle& shader);
    // The local box from the indexed vertices, under the world matrix; no frustum test.
    void UpdateBoundingBox();

    // Every controller gets the frame pair and blend factor and is evaluated, or applied; the next
    // update evaluates in full.
    void EvaluateControllers(uint32_t frame_a, uint32_t frame_b, float t);
    void ApplyControllers(uint32_t frame_a, uint32_t frame_b, float t);
    // A given box is copied into the bounds; the bounds follow the world matrix; while the instance is in
    // view and has a camera, in view becomes the camera frustum's test of the box, otherwise false.
    bool SetBoundingBox(const BoundingBox* box);
    // The local box of the vertices the model's indices name, updated untransformed; empty without indices.
    void ComputeLocalBounds(BoundingBox& box) const;
    // The world-space ray against the instance: its box first, then its triangles in model space. The
    // distance (when wanted) is that of the nearest hit along the normalised model-space ray.
    bool Pick(const Ray& ray, float* distance = nullptr) const { return IntersectRay(*this, ray, distance); }
    static bool IntersectRay(const ModelInstance& instance, const Ray& ray, float* distance);

    CameraHandle* m_camera = nullptr; // not owned
    ModelHandle m_model;
    VertexBufferHolderPtr m_vertex_buffer; // the model's, or an own copy
    IndexBufferHolderPtr m_index_buffer;
    std::vector<AnimationTrack*> m_controllers; // owned, in track order
    uint32_t m_flags = 0;
    AnimationPlayer m_player; // the model's frames; 1 frame from base frame 1 without a model
    cMatrix4 m_world;
    cMatrix4 m_base;
    uint8_t m_hidden = 0;
    BoundingBox m_bounds;
    uint32_t m_draw_count = 0;
    uint32_t m_primitive_count = 0;
    float m_view_depth = 0.0f;
    uint8_t m_in_view = 0;
    uint8_t m_coloured_draw = 1;
    ShaderAnimation m_shader; // a frame listener while its shader animates
    std::string m_name;
    cColor m_colour{1.0f, 1.0f, 1.0f, 1.0f};

private:
    // What an update reads besides the controllers' keys, and what it leaves; see Update.
    // Laid out without padding, so that two of them compare bit for bit.
    struct UpdateInputs {
        const void* model = nullptr;
        const void* camera = nullptr;
        uint32_t frame_a = 0;
        uint32_t frame_b = 0;
        float blend = 0.0f;
        uint32_t flags = 0;
        uint32_t controller_count = 0;
        uint32_t index_count = 0;
        uint32_t strip = 0;
        float planes[Frustum::PLANE_COUNT][4] = {};
        cVector3 camera_position;
        cVector3 view_axis;
        cMatrix4 world;
        BoundingBox bounds;
    };
    static_assert(sizeof(UpdateInputs) == 2 * sizeof(void*) + 7 * sizeof(uint32_t) +
                                              sizeof(float[Frustum::PLANE_COUNT][4]) + 2 * sizeof(cVector3) +
                                              sizeof(cMatrix4) + sizeof(BoundingBox));
    struct UpdateResults {
        BoundingBox bounds;
        uint8_t in_view = 0;
        uint32_t primitive_count = 0;
        bool has_depth = false; // with a camera
        float view_depth = 0.0f;
    };
    struct UpdateCache {
        bool valid = false;
        UpdateInputs inputs;
        UpdateResults results;
    };
    UpdateInputs CurrentUpdateInputs() const;
    void RunControllers(bool apply, uint32_t frame_a, uint32_t frame_b, float t);

    // One clone per model track; own buffers where a controller asks, the model's otherwise.
    void BuildControllers();
    // The construction steps both constructors share, after the flags are set.
    void Build();

    bool m_morph_only = true; // every controller is a morph track
    UpdateCache m_update_cache;
};

// Triangles in a model's index count: index count / 3 for a list, index count - 2 for a strip.
uint32_t PrimitiveCount(const Model* model);
