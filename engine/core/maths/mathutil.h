// Scalar helpers shared by every subsystem.
#pragma once

#include "engine/core/maths/vector3.h"

#include <cstdint>

// A length, determinant or denominator below this counts as zero.
constexpr float MATH_EPSILON = 0.00001f;

// v limited to [min(a, b), max(a, b)]: the bounds may come in either order.
float Clamp(float v, float a, float b);
// Halves round up for x >= 0; negative values are truncated toward zero.
float RoundHalfUp(float x);
float MathAbs(float x);
float MathSqrt(float x);
// True for 0 and the powers of two up to 65536.
bool IsPowerOfTwo(uint32_t n);
// The nearer of the two powers of two around n; ties go to the larger. Valid for n <= 2^31.
uint32_t NearestPowerOfTwo(uint32_t n);
// Two boxes given by their minimum and maximum corners overlap or touch on all three axes.
bool BoundingBoxesOverlap(const cVector3& a_min, const cVector3& a_max, const cVector3& b_min, const cVector3& b_max);
