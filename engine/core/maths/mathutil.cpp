/*
 * Limits, rounds and measures single numbers, finds powers of two and tests boxes for overlap. The
 * functions keep no state and do not call one another.
 */
#include "engine/core/maths/mathutil.h"

#include <algorithm>
#include <cmath>

float Clamp(float v, float a, float b) {
    const float low = std::min(a, b);
    const float high = std::max(a, b);
    return v < low ? low : v > high ? high : v;
}

float RoundHalfUp(float x) {
    if (x < 0.0f)
        return std::trunc(x);
    // x + 0.5 would round up the largest float below a half, and whole numbers above 2^23.
    const float whole = std::floor(x);
    return x - whole >= 0.5f ? whole + 1.0f : whole;
}

float MathAbs(float x) {
    return std::fabs(x);
}

float MathSqrt(float x) {
    return std::sqrt(x);
}

bool IsPowerOfTwo(uint32_t n) {
    // For 0, n - 1 wraps to all ones and the AND gives 0, hence true.
    return n <= 0x10000u && (n & (n - 1)) == 0;
}

uint32_t NearestPowerOfTwo(uint32_t n) {
    if (n == 0)
        return 0;
    uint32_t p = 1;
    // The second test stops p at 2^31; one more shift would make it 0, and for a larger n the loop
    // would not end.
    while (p < n && p < 0x80000000u)
        p <<= 1;
    const uint32_t half = p / 2;
    // For 5 the neighbours 4 and 8 are 1 and 3 away, so 4 is returned; for 6 both are 2 away and
    // the strict comparison picks 8.
    return n - half < p - n ? half : p;
}

bool BoundingBoxesOverlap(const cVector3& a_min, const cVector3& a_max, const cVector3& b_min, const cVector3& b_max) {
    return a_max.x >= b_min.x && a_min.x <= b_max.x && a_max.y >= b_min.y && a_min.y <= b_max.y && a_max.z >= b_min.z &&
           a_min.z <= b_max.z;
}
