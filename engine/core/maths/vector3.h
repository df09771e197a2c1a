// cVector3: three floats.
#pragma once

// Holds three floats with value arithmetic and the dot and cross products that the matrix and
// plane code build on. The operators return new vectors, and the compound forms are written
// through them. Comparison is exact, so results that differ by rounding are unequal.
struct cVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr cVector3() = default;
    constexpr cVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr cVector3 operator+(const cVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr cVector3 operator-(const cVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr cVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr cVector3 operator-() const { return {-x, -y, -z}; }
    // The sum is complete before it is assigned, so v += v works.
    cVector3& operator+=(const cVector3& o) { return *this = *this + o; }
    cVector3& operator-=(const cVector3& o) { return *this = *this - o; }
    cVector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const cVector3&) const = default;

    float Length() const;
    // Scales to length 1; unchanged when shorter than MATH_EPSILON.
    void Normalize();

    static constexpr float Dot(const cVector3& a, const cVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the operands flips the sign: x cross y is +z, y cross x is -z. Parallel vectors
    // give zero.
    static constexpr cVector3 Cross(const cVector3& a, const cVector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // The angle in radians; 0 when either vector is shorter than MATH_EPSILON.
    static float AngleBetween(const cVector3& a, const cVector3& b);
};
