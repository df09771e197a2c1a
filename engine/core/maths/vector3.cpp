/*
 * Holds the cVector3 operations that need a square root or an arc cosine. Normalize and
 * AngleBetween both measure with Length and treat vectors below MATH_EPSILON as having no
 * direction, which avoids dividing by zero.
 */
#include "engine/core/maths/vector3.h"

#include "engine/core/maths/mathutil.h"

#include <algorithm>
#include <cmath>

float cVector3::Length() const {
    return std::sqrt(x * x + y * y + z * z);
}

void cVector3::Normalize() {
    const float length = Length();
    if (length < MATH_EPSILON)
        return;
    *this *= 1.0f / length;
}

float cVector3::AngleBetween(const cVector3& a, const cVector3& b) {
    const float length_a = a.Length();
    const float length_b = b.Length();
    if (length_a < MATH_EPSILON || length_b < MATH_EPSILON)
        return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1.
    return std::acos(std::clamp(Dot(a, b) / (length_a * length_b), -1.0f, 1.0f));
}
