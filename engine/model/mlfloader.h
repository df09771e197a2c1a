// MlfLoader: reads model-list files ("mlf"): a 13-byte header (u32 file size, "QVMLF", u32 version
// 202), the flags word, then the blocks the flags select: frames, skeleton, mesh, vertex data, bounds.
// All numbers are little-endian.
//
// Every count is checked against the bytes left before anything is allocated or read; an index at or
// past the vertex count, a bone index at or past the bone count or more than four weights on a vertex
// refuse the file. A refused file leaves the model as it was (empty for a new model).
#pragma once

#include "engine/model/modelloaderregistry.h"

#include <cstdint>

constexpr char MLF_MAGIC[5] = {'Q', 'V', 'M', 'L', 'F'};
constexpr uint32_t MLF_VERSION = 202;
constexpr uint32_t MLF_HEADER_SIZE = 13;

// Record sizes in the file.
constexpr uint32_t MLF_BOX_SIZE = 24;
constexpr uint32_t MLF_VERTEX_SIZE = 32;
constexpr uint32_t MLF_WEIGHT_SIZE = 30;
constexpr uint32_t MLF_KEY_SIZE = 40; // a transform key or a bone key

class MlfLoader : public ModelLoader {
public:
    bool Load(Model& model, cStream& stream) override;
};
