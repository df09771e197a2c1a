/*
 * Interpolates vectors, quaternions and boxes between two keys, and gives the tracks a checked
 * frame pair to do it with. SetFrames only records the request; StoredFrames limits it to the keys
 * a track has at the time they are read.
 */
#include "engine/model/animationtrack.h"

#include <algorithm>
#include <cmath>

cVector3 Lerp3(const cVector3& a, const cVector3& b, float t) {
    const float s = 1.0f - t;
    return {a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t};
}

cVector4 Lerp4(const cVector4& a, const cVector4& b, float t) {
    const float s = 1.0f - t;
    return {a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t};
}

cVector4 QuatSlerp(const cVector4& a, cVector4 b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0.0f) {
        // q and -q are the same rotation, so flipping one takes the shorter way round. It also
        // keeps theta within 90 degrees, where the sine below nears zero only for nearly equal
        // keys.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa = 1.0f - t;
    float wb = t;
    // d above 1 (keys longer than unit length) has no angle; the linear weights serve it too.
    if (1.0f - d > 0.000001f) {
        const float theta = std::acos(d);
        const float sin_theta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sin_theta;
        wb = std::sin(t * theta) / sin_theta;
    }
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

cVector4 QuatMultiply(const cVector4& a, const cVector4& b) {
    // All four shared products enter every component. Order matters: (1, 0, 0, 0) times (0, 1, 0,
    // 0) gives (0, 0, 1, 0), and the reverse gives its negative.
    const float e = (b.w - b.z) * (a.y + a.w);
    const float h = (b.x - b.y) * (a.x - a.z);
    const float g = (a.z + a.x) * (b.y + b.x);
    const float l = (b.z + b.w) * (a.w - a.y);
    cVector4 r;
    r.w = (b.y - b.z) * (a.z - a.y) + (e - (h + g) + l) / 2.0f;
    r.x = (b.w + b.x) * (a.x + a.w) - (l + h + g + e) / 2.0f;
    r.y = (e + g - h - l) / 2.0f - (b.y + b.z) * (a.x - a.w);
    r.z = (l + g - h - e) / 2.0f - (a.z + a.y) * (b.x - b.w);
    return r;
}

cMatrix4 QuatToMatrix(const cVector4& q) {
    cMatrix4 M;
    const float length2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // Written as a negation so that a NaN length also returns the identity.
    if (!(length2 > 0.0f))
        return M;
    const float s = 2.0f / length2;
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    M.At(0, 0) = 1.0f - s * (y * y + z * z);
    M.At(0, 1) = s * (x * y - w * z);
    M.At(0, 2) = s * (x * z + w * y);
    M.At(1, 0) = s * (x * y + w * z);
    M.At(1, 1) = 1.0f - s * (x * x + z * z);
    M.At(1, 2) = s * (y * z - w * x);
    M.At(2, 0) = s * (x * z - w * y);
    M.At(2, 1) = s * (y * z + w * x);
    M.At(2, 2) = 1.0f - s * (x * x + y * y);
    return M;
}

BoundingBox LerpBounds(const BoundingBox& a, const BoundingBox& b, float t) {
    const cVector3 centre = Lerp3(a.m_center, b.m_center, t);
    const cVector3 half = Lerp3(a.m_half, b.m_half, t);
    return BoundingBox::FromBounds(centre - half, centre + half);
}

void AnimationTrack::SetFrames(uint32_t frame_a, uint32_t frame_b, float t) {
    m_frame_a = frame_a;
    m_frame_b = frame_b;
    m_t = t;
}

bool AnimationTrack::StoredFrames(uint32_t frame_count, uint32_t& a, uint32_t& b, float& t) const {
    if (frame_count == 0)
        return false;
    // With 4 stored frames, a request for frame 9 reads frame 3.
    a = std::min(m_frame_a, frame_count - 1);
    b = std::min(m_frame_b, frame_count - 1);
    t = std::isfinite(m_t) ? m_t : 0.0f;
    return true;
}
