// cColor: four floats, red, green, blue and alpha, each expected between 0 and 1.
#pragma once

struct cColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr cColor() = default;
    constexpr cColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const cColor&) const = default;
};
