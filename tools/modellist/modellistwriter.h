// Writes model-list files ("QVMLF", version 202) exactly as MlfLoader reads them: the header, the
// flags word and the blocks the flags select.
#pragma once

#include "engine/model/animationtrack.h"

#include <cstdint>
#include <string>
#include <vector>

class cStream;

struct MlfBox {
    cVector3 minimum;
    cVector3 maximum;
};

struct MlfBone {
    uint8_t skip_bounds = 0;
    std::string name;
    MlfBox box;
    uint16_t value_a = 0;
    uint16_t value_b = 0;
};

struct MlfSkinVertex {
    float u = 0.0f;
    float v = 0.0f;
    std::vector<BoneWeight> weights;
};

// What one file holds. The writer writes the blocks the flags select and nothing else: a frame block
// for animated flags, a skeleton for 0x4, a mesh unless 0x10000000, the vertex data of the first of
// 0x1, 0x2, 0x4, 0x10000000 set, and bounds unless 0x10000000.
struct ModelListDescription {
    uint32_t flags = 0x1 | 0x8;
    uint32_t version = 202;
    uint32_t frame_count = 1;
    uint32_t base_frame = 0;
    float frame_value = 0.0f; // stored in the frame block, not used by the reader
    std::vector<MlfBone> bones;
    std::vector<BoneKey> bone_keys; // frame count x bone count, frame-major
    std::vector<uint16_t> indices;
    // The mesh's vertex count; when 0 it follows from the vertex data (static, morph or skin).
    uint32_t vertex_count = 0;
    std::vector<MorphVertex> vertices; // static: one set; morph: frame count sets, frame-major
    std::vector<MlfSkinVertex> skin_vertices;
    std::vector<TransformKey> transform_keys; // one per frame
    std::vector<MlfBox> boxes;                // one, or one per frame with 0x2
};

// The vertex count the mesh block gets.
uint32_t MeshVertexCount(const ModelListDescription& model);
// False (nothing guaranteed about the stream) when the description's arrays do not fit its flags and
// counts, or the stream takes fewer bytes than given.
bool WriteModelList(const ModelListDescription& model, cStream& out);
// Writes the file at path; false on failure.
bool WriteModelListFile(const ModelListDescription& model, const std::string& path);
