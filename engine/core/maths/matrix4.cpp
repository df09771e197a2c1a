/*
 * Builds, combines and inverts 4 x 4 transforms for row vectors. Because a point stands on the
 * left, the left factor of a product acts first, and each Rotate method appends its turn after
 * what M already does. Those methods fill a 3 x 3 block and pass it through MultiplyRotation and
 * MultiplyInPlace to Multiply, which does the arithmetic. Translate, ResetRotation and SetScale
 * instead edit elements of M directly.
 */
#include "engine/core/maths/matrix4.h"

#include "engine/core/maths/mathutil.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// M = M x R for a rotation R given by its upper 3 x 3 block.
void MultiplyRotation(cMatrix4& M, const float (&r)[9]) {
    // R starts as the identity, so its fourth row and column stay neutral. The product also turns
    // the translation row of M: an object at (1, 0, 0) turned a quarter about z by RotateZ ends up
    // at (0, 1, 0), not turned on the spot.
    cMatrix4 R;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            R.At(row, column) = r[row * 3 + column];
    cMatrix4::MultiplyInPlace(M, R);
}

} // namespace

cMatrix4 cMatrix4::Translation(const cVector3& v) {
    cMatrix4 M;
    M.m[12] = v.x;
    M.m[13] = v.y;
    M.m[14] = v.z;
    return M;
}

cMatrix4 cMatrix4::Scaling(const cVector3& v) {
    cMatrix4 M;
    M.m[0] = v.x;
    M.m[5] = v.y;
    M.m[10] = v.z;
    return M;
}

// Same result as Scaling(scale) x Translation(position) without a product: the point is scaled
// first and the position is not. With scale 2 and position 5 on x, x = 1 becomes 7.
cMatrix4 cMatrix4::FromPositionScale(const cVector3& position, const cVector3& scale) {
    cMatrix4 M = Scaling(scale);
    M.m[12] = position.x;
    M.m[13] = position.y;
    M.m[14] = position.z;
    return M;
}

// The first twelve elements are rows 0 to 2, so any scale held there is lost along with the
// rotation.
void cMatrix4::ResetRotation(cMatrix4& M) {
    for (int i = 0; i < 12; ++i)
        M.m[i] = IDENTITY_MATRIX.m[i];
}

void cMatrix4::Transpose(cMatrix4& M) {
    // Only pairs above the diagonal are visited; going over the whole matrix would swap each pair
    // twice and change nothing.
    for (int row = 0; row < 4; ++row)
        for (int column = row + 1; column < 4; ++column)
            std::swap(M.m[row * 4 + column], M.m[column * 4 + row]);
}

// The offset is added as it stands, not turned or scaled by M. This equals M x Translation(v) as
// long as the fourth column is (0, 0, 0, 1).
void cMatrix4::Translate(cMatrix4& M, const cVector3& v) {
    M.m[12] += v.x;
    M.m[13] += v.y;
    M.m[14] += v.z;
}

cVector3 cMatrix4::TransformPoint(const cVector3& p, const cMatrix4& M) {
    const float* m = M.m;
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

// Into a local first: the compiler may then keep the operands in registers and work a row at a time,
// each element summed in the same order.
void cMatrix4::Multiply(cMatrix4& R, const cMatrix4& A, const cMatrix4& B) {
    float result[16];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += A.m[row * 4 + k] * B.m[k * 4 + column];
            result[row * 4 + column] = sum;
        }
    std::copy(result, result + 16, R.m);
}

void cMatrix4::MultiplyInPlace(cMatrix4& A, const cMatrix4& B) {
    // The product goes to a separate matrix because Multiply asks for a result distinct from its
    // operands.
    cMatrix4 R;
    Multiply(R, A, B);
    A = R;
}

// Inverts by cofactors: inv receives the transposed cofactor matrix, which is then divided by the
// determinant. All sixteen values are computed before M is written, since m points into M itself
// and an early write would spoil later terms.
bool cMatrix4::Invert(cMatrix4& M) {
    const float* m = M.m;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];
    // Expansion along the first row, reusing the cofactors already in the first column of inv.
    const float determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // The limit applies to the determinant, not to single elements, so a small uniform scale is
    // refused too: 0.02 on each axis gives 0.000008, below 0.00001, while 0.03 gives 0.000027 and
    // is inverted.
    if (std::fabs(determinant) < MATH_EPSILON)
        return false;
    const float scale = 1.0f / determinant;
    for (int i = 0; i < 16; ++i)
        M.m[i] = inv[i] * scale;
    return true;
}

// A positive angle turns +y toward +z.
void cMatrix4::RotateX(cMatrix4& M, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    MultiplyRotation(M, {1, 0, 0, 0, c, s, 0, -s, c});
}

// A positive angle turns +z toward +x; the minus sign therefore sits in the first row, unlike in
// RotateX and RotateZ.
void cMatrix4::RotateY(cMatrix4& M, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    MultiplyRotation(M, {c, 0, -s, 0, 1, 0, s, 0, c});
}

// A positive angle turns +x toward +y.
void cMatrix4::RotateZ(cMatrix4& M, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    MultiplyRotation(M, {c, s, 0, -s, c, 0, 0, 0, 1});
}

void cMatrix4::RotateAxis(cMatrix4& M, const cVector3& axis, float angle) {
    cVector3 n = axis;
    // The formula below holds for a unit axis only. Normalize leaves an axis shorter than
    // MATH_EPSILON as it is; a zero axis then puts just c on the diagonal, which scales by the
    // cosine instead of turning.
    n.Normalize();
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    const float x = n.x, y = n.y, z = n.z;
    // The signs of the s terms are opposite to those in RotateX, RotateY and RotateZ, so a
    // positive angle about z takes +x toward -y. Swapping one kind of call for the other needs the
    // angle negated.
    MultiplyRotation(M, {c + x * x * t, x * y * t - z * s, x * z * t + y * s, //
                         x * y * t + z * s, c + y * y * t, y * z * t - x * s, //
                         x * z * t - y * s, y * z * t + x * s, c + z * z * t});
}

void cMatrix4::RotateAxisAngle(cMatrix4& M, const cAxisAngle& r) {
    RotateAxis(M, {r.x, r.y, r.z}, r.w);
}

// Replaces the scale instead of multiplying it: a row (0, 3, 0) with factor 2 becomes (0, 2, 0). A
// row too short to normalise is only multiplied by its factor. The fourth column and the
// translation are left alone.
void cMatrix4::SetScale(cMatrix4& M, const cVector3& s) {
    const float factors[3] = {s.x, s.y, s.z};
    for (int row = 0; row < 3; ++row) {
        cVector3 v(M.At(row, 0), M.At(row, 1), M.At(row, 2));
        v.Normalize();
        v *= factors[row];
        M.At(row, 0) = v.x;
        M.At(row, 1) = v.y;
        M.At(row, 2) = v.z;
    }
}
