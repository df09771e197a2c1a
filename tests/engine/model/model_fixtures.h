// Test helper: model-list files of each kind written with the tool's writer, and models loaded from
// them.
#pragma once

#include "engine/core/files/memorystream.h"
#include "engine/core/singleton.h"
#include "engine/model/model.h"
#include "engine/render/videosettings.h"
#include "platform/video/d3d7_control.h"
#include "tools/modellist/modellistwriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// Every test starts and ends with a fresh singleton list (the loader registry and the log live there).
// Instances bind shaders as frame listeners, which brings up the graphics system: on the recording device.
class ModelTest : public testing::Test {
protected:
    void SetUp() override {
        InitSingletonList();
        D3D7ResetControl();
        D3D7GetControl().backend = D3D7Backend::Recording;
        g_video_settings = VideoSettings{};
    }
    void TearDown() override {
        DestroyAllSingletons();
        D3D7ResetControl();
        g_video_settings = VideoSettings{};
    }
};

inline cMemoryStream FileOf(const ModelListDescription& description) {
    cMemoryStream bytes;
    EXPECT_TRUE(WriteModelList(description, bytes));
    bytes.Seek(0, SEEK_ORIGIN_BEGIN);
    return bytes;
}

inline std::unique_ptr<Model> Load(const ModelListDescription& description, const char* name = "model") {
    cMemoryStream bytes = FileOf(description);
    return std::make_unique<Model>(name, bytes);
}

inline MorphVertex At(float x, float y, float z, float u = 0.0f, float v = 0.0f) {
    MorphVertex vertex;
    vertex.position = {x, y, z};
    vertex.normal = {0, 0, -1};
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// A unit square in the z = 0 plane facing -z: two listed triangles.
inline ModelListDescription StaticSquare() {
    ModelListDescription m;
    m.flags = MODEL_STATIC | MODEL_TRIANGLE_LIST;
    m.indices = {0, 1, 2, 0, 2, 3};
    m.vertices = {At(0, 0, 0, 0, 1), At(0, 1, 0, 0, 0), At(1, 1, 0, 1, 0), At(1, 0, 0, 1, 1)};
    m.boxes = {{{0, 0, 0}, {1, 1, 0}}};
    return m;
}

// A triangle in two frames; the second frame is moved by 2 along x.
inline ModelListDescription MorphTriangle() {
    ModelListDescription m;
    m.flags = MODEL_MORPH | MODEL_TRIANGLE_LIST;
    m.frame_count = 2;
    m.base_frame = 5;
    m.indices = {0, 1, 2};
    m.vertices = {At(0, 0, 0, 0, 0), At(0, 1, 0, 0, 1), At(1, 0, 0, 1, 0),
                  At(2, 0, 0, 1, 1), At(2, 1, 0, 1, 0), At(3, 0, 0, 0, 1)};
    m.boxes = {{{0, 0, 0}, {1, 1, 0}}, {{2, 0, 0}, {3, 1, 0}}};
    return m;
}

inline BoneKey Pose(const cVector3& translation, const cVector4& rotation = {0, 0, 0, 1},
                    const cVector3& scale = {1, 1, 1}) {
    return {translation, rotation, scale};
}

// Two bones, a triangle on bone 0 and a triangle on bone 1, two frames: in frame 1 bone 0 moves up by 5
// and bone 1 turns a quarter about z.
inline ModelListDescription SkinnedPair() {
    ModelListDescription m;
    m.flags = MODEL_SKINNED | MODEL_TRIANGLE_LIST;
    m.frame_count = 2;
    m.bones = {{0, "root", {{0, 0, 0}, {1, 1, 0}}, 7, 8}, {0, "arm", {{0, 0, 0}, {1, 1, 0}}, 0, 0}};
    const float s = std::sqrt(0.5f);
    m.bone_keys = {Pose({0, 0, 0}), Pose({0, 0, 0}), Pose({0, 5, 0}), Pose({0, 0, 0}, {0, 0, s, s})};
    m.indices = {0, 1, 2, 3, 4, 5};
    auto on = [](uint16_t bone, float x, float y) {
        MlfSkinVertex v;
        v.u = x;
        v.v = y;
        BoneWeight w;
        w.bone = bone;
        w.weight = 1.0f;
        w.position = {x, y, 0};
        w.normal = {0, 0, -1};
        v.weights = {w};
        return v;
    };
    m.skin_vertices = {on(0, 0, 0), on(0, 0, 1), on(0, 1, 0), on(1, 2, 0), on(1, 2, 1), on(1, 3, 0)};
    m.boxes = {{{0, 0, 0}, {3, 1, 0}}};
    return m;
}

// Three transform keys moving along x.
inline ModelListDescription TransformOnly() {
    ModelListDescription m;
    m.flags = MODEL_TRANSFORM;
    m.frame_count = 3;
    m.base_frame = 2;
    for (float x : {0.0f, 10.0f, 20.0f})
        m.transform_keys.push_back({{1, 1, 1}, {0, 0, 1, 0}, {x, 0, 0}});
    return m;
}
