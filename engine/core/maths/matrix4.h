// cMatrix4: 4 x 4 floats, row-major. Points are row vectors multiplied on the left (p' = p x M); the
// translation is in elements 12, 13 and 14 (the fourth row).
#pragma once

#include "engine/core/maths/vector3.h"

// An axis and an angle in radians, as four floats.
struct cAxisAngle {
    float x = 0.0f;
    float y = 0.0f;
    float z = 1.0f;
    float w = 0.0f;
};

struct cMatrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Identity.
    constexpr cMatrix4() = default;

    float& At(int row, int column) { return m[row * 4 + column]; }
    float At(int row, int column) const { return m[row * 4 + column]; }
    bool operator==(const cMatrix4&) const = default;

    // Identity with row 3 = (v, 1).
    static cMatrix4 Translation(const cVector3& v);
    // Identity with rows 0, 1, 2 times v.x, v.y, v.z.
    static cMatrix4 Scaling(const cVector3& v);
    static cMatrix4 FromPositionScale(const cVector3& position, const cVector3& scale);
    // Rows 0 to 2 become identity rows; the translation stays.
    static void ResetRotation(cMatrix4& M);
    static void Transpose(cMatrix4& M);
    static void Translate(cMatrix4& M, const cVector3& v);
    // p x M with w taken as 1; no division by w.
    static cVector3 TransformPoint(const cVector3& p, const cMatrix4& M);
    // R = A x B; R must be distinct from A and B.
    static void Multiply(cMatrix4& R, const cMatrix4& A, const cMatrix4& B);
    // A = A x B.
    static void MultiplyInPlace(cMatrix4& A, const cMatrix4& B);
    // In place; unchanged when |det| < MATH_EPSILON. Returns whether it was inverted.
    static bool Invert(cMatrix4& M);
    // M = M x rotation.
    static void RotateX(cMatrix4& M, float angle);
    static void RotateY(cMatrix4& M, float angle);
    static void RotateZ(cMatrix4& M, float angle);
    // About a normalised copy of axis; about z this turns the other way from RotateZ.
    static void RotateAxis(cMatrix4& M, const cVector3& axis, float angle);
    static void RotateAxisAngle(cMatrix4& M, const cAxisAngle& r);
    // The first three elements of rows 0 to 2 are normalised, then scaled by s.x, s.y, s.z.
    static void SetScale(cMatrix4& M, const cVector3& s);
};

inline constexpr cMatrix4 IDENTITY_MATRIX{};
