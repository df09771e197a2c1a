/*
 * Draws pseudo-random numbers from one shared seed. Each helper goes through Random, so an added
 * or removed draw shifts the results of all later ones.
 */
#include "engine/core/maths/random.h"

namespace {

uint32_t g_seed = 0;

} // namespace

uint32_t Random() {
    // Unsigned arithmetic wraps modulo 2^32, which the sequence depends on. From seed 0 the first
    // draw is 15470.
    g_seed = g_seed * 1664525u + 1013904223u;
    return (g_seed >> 16) & 0x7FFFu;
}

uint32_t RandomInt(uint32_t n) {
    // n + 1 would wrap to 0 for the largest n.
    if (n == 0xFFFFFFFFu)
        return Random();
    // Random gives at most 32767, so a larger n is never reached.
    return Random() % (n + 1);
}

float RandomFloat() {
    return static_cast<float>(Random()) / 32768.0f;
}

bool RandomPercent(uint32_t p) {
    p %= 100;
    if (p == 0)
        return false;
    return Random() % 100 < p;
}

float RandomRange(float a, float b) {
    return a + (b - a) * RandomFloat();
}

float RandomSigned() {
    return 2.0f * RandomFloat() - 1.0f;
}

float RandomSpread(float centre, float spread) {
    return centre + spread * RandomSigned();
}

uint32_t GetRandomSeed() {
    return g_seed;
}

void SetRandomSeed(uint32_t seed) {
    g_seed = seed;
}
