// ModelInstance: one drawn copy of a model, with its own world matrix, colour, flags, bounds and
// animation controllers (one clone of each model track). Controllers that rewrite vertices get the
// instance's own copy of the model's buffers; every other instance shares the model's.
//
// This holds what the animation controllers and picking work on; the render queue, the animation player
// and the shader binding build on the same object.
#pragma once

#include "engine/core/color.h"
#include "engine/core/matrix4.h"
#include "engine/model/animationplayer.h"
#include "engine/model/boundingbox.h"
#include "engine/model/modelhandle.h"
#include "engine/render/indexbufferholder.h"
#include "engine/render/vertexbufferholder.h"

#include <cstdint>
#include <string>
#include <vector>

class AnimationTrack;
class CameraHandle;

// Instance bits beside the model bits of the same word.
constexpr uint32_t INSTANCE_SORT_FIRST = 0x200;
constexpr uint32_t INSTANCE_SORT_SECOND = 0x400; // given to every new instance

class ModelInstance {
public:
    // Flags = the model's flags with the extra flags, in the second sort class; controllers cloned from
    // the model's tracks and shown at the first stored frame.
    ModelInstance(const ModelHandle& model, CameraHandle* camera, uint32_t extra_flags);
    ModelInstance(const ModelInstance&) = delete;
    ModelInstance& operator=(const ModelInstance&) = delete;
    // Deletes the controllers, then releases the buffers and the model.
    virtual ~ModelInstance();

    // Every controller gets the frame pair and blend factor and is evaluated, or applied.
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
    std::string m_name;
    cColor m_colour{1.0f, 1.0f, 1.0f, 1.0f};

private:
    // One clone per model track; own buffers where a controller asks, the model's otherwise.
    void BuildControllers();
};

// Triangles in a model's index count: index count / 3 for a list, index count - 2 for a strip.
uint32_t PrimitiveCount(const Model* model);
