// cVector2: two floats.
#pragma once

// Holds a pair of floats with value arithmetic and two comparisons that test both components
// together. IsGreater is not the opposite of IsNotGreater: for (1, 5) and (3, 3) both are false,
// so neither can replace the other negated.
struct cVector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr cVector2() = default;
    constexpr cVector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr cVector2 operator+(const cVector2& o) const { return {x + o.x, y + o.y}; }
    constexpr cVector2 operator-(const cVector2& o) const { return {x - o.x, y - o.y}; }
    constexpr cVector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const cVector2&) const = default;

    // a.x <= b.x and a.y <= b.y.
    static constexpr bool IsNotGreater(const cVector2& a, const cVector2& b) { return a.x <= b.x && a.y <= b.y; }
    // a.x > b.x and a.y > b.y.
    static constexpr bool IsGreater(const cVector2& a, const cVector2& b) { return a.x > b.x && a.y > b.y; }
};
