/*
 * Keeps a local box and derives from it the world box, centre, half extents and radius. Each
 * setter ends in Update, so the derived values follow; code that writes the local bounds directly
 * must call Update itself. The segment test reads only the centre and half extents.
 */
#include "engine/model/boundingbox.h"

#include <algorithm>
#include <cmath>

namespace {

cVector3 Min(const cVector3& a, const cVector3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

cVector3 Max(const cVector3& a, const cVector3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

} // namespace

BoundingBox BoundingBox::FromBounds(const cVector3& minimum, const cVector3& maximum) {
    BoundingBox box;
    box.SetBounds(minimum, maximum);
    return box;
}

void BoundingBox::Update(bool transformed) {
    if (transformed) {
        // Starts inverted, so that the first corner replaces both bounds.
        m_world_min = {FLT_MAX, FLT_MAX, FLT_MAX};
        m_world_max = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
        // Each bound times its matrix row, once for all eight corners; a corner sums its products in the
        // order of cMatrix4::TransformPoint, so that it comes out as that would give it.
        const float* m = m_transform.m;
        float x[2][3], y[2][3], z[2][3];
        for (int c = 0; c < 3; ++c) {
            x[0][c] = m_local_min.x * m[c];
            x[1][c] = m_local_max.x * m[c];
            y[0][c] = m_local_min.y * m[4 + c];
            y[1][c] = m_local_max.y * m[4 + c];
            z[0][c] = m_local_min.z * m[8 + c];
            z[1][c] = m_local_max.z * m[8 + c];
        }
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit picks minimum or maximum on one axis: corner 5, binary 101, is maximum x,
            // minimum y, maximum z.
            const int i = corner & 1, j = (corner >> 1) & 1, k = (corner >> 2) & 1;
            const cVector3 world(x[i][0] + y[j][0] + z[k][0] + m[12], x[i][1] + y[j][1] + z[k][1] + m[13],
                                 x[i][2] + y[j][2] + z[k][2] + m[14]);
            m_world_min = Min(m_world_min, world);
            m_world_max = Max(m_world_max, world);
        }
    } else {
        m_transform = IDENTITY_MATRIX;
        m_world_min = m_local_min;
        m_world_max = m_local_max;
    }
    m_half = (m_world_max - m_world_min) * 0.5f;
    m_center = m_world_min + m_half;
    // A box of 2 x 4 x 4 has half extents 1, 2, 2 and radius 3.
    m_radius = std::sqrt(m_half.x * m_half.x + m_half.y * m_half.y + m_half.z * m_half.z);
}

void BoundingBox::SetTransform(const cMatrix4& matrix) {
    m_transform = matrix;
    Update(true);
}

void BoundingBox::SetBounds(const cVector3& minimum, const cVector3& maximum) {
    m_local_min = minimum;
    m_local_max = maximum;
    // This drops an earlier transform, so a placed box needs SetTransform again afterwards.
    Update(false);
}

bool BoundingBox::IntersectsSegment(const cVector3& origin, const cVector3& vector) const {
    // The segment is handled as its midpoint m, unit direction d and half length L.
    const float L = vector.Length() * 0.5f;
    const cVector3 m = origin + vector * 0.5f;
    cVector3 d = vector;
    d.Normalize();
    const cVector3 T = m_center - m;
    const cVector3& e = m_half;
    // With L = 5 and d.x = 0.6 the segment reaches 3 along x; a box half extent of 1 is missed
    // once the centres are more than 4 apart.
    if (std::fabs(T.x) > e.x + L * std::fabs(d.x))
        return false;
    if (std::fabs(T.y) > e.y + L * std::fabs(d.y))
        return false;
    if (std::fabs(T.z) > e.z + L * std::fabs(d.z))
        return false;
    // The last three axes are perpendicular to the segment, which projects to a point there, so L
    // drops out.
    if (std::fabs(T.y * d.z - T.z * d.y) > e.y * std::fabs(d.z) + e.z * std::fabs(d.y))
        return false;
    if (std::fabs(T.z * d.x - T.x * d.z) > e.x * std::fabs(d.z) + e.z * std::fabs(d.x))
        return false;
    if (std::fabs(T.x * d.y - T.y * d.x) > e.x * std::fabs(d.y) + e.y * std::fabs(d.x))
        return false;
    return true;
}
