// Test helper: models built in memory and compared vertex by vertex.
#pragma once

#include "engine/model/model.h"
#include "engine/render/vertexbuffer.h"

#include <gtest/gtest.h>

// Returns a copy, which later writes to the buffer do not change. The index is not checked, so i
// must be below the vertex count.
inline Vertex VertexAt(const VertexBufferHolderPtr& holder, uint32_t i) {
    return static_cast<const Vertex*>(holder->m_buffer->Lock(0, 0))[i];
}

// For results of rotations and blends, which rounding keeps from being exact.
inline void ExpectNear3(const cVector3& actual, const cVector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline cVector3 PositionOf(const Vertex& v) {
    return {v.x, v.y, v.z};
}
