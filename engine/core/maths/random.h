// The process-wide pseudo-random generator: one 32-bit seed, 0 at start and never reseeded, so every run
// draws the same sequence. Main thread only.
#pragma once

#include <cstdint>

// seed = seed * 1664525 + 1013904223; returns (seed >> 16) & 0x7FFF.
uint32_t Random();
// 0..n inclusive.
uint32_t RandomInt(uint32_t n);
// 0 <= x < 1.
float RandomFloat();
// p is taken modulo 100; 0 (and so 100) is false without drawing.
bool RandomPercent(uint32_t p);
// a + (b - a) * RandomFloat().
float RandomRange(float a, float b);
// -1 <= x < 1.
float RandomSigned();
// centre + spread * RandomSigned().
float RandomSpread(float centre, float spread);

// The seed, for tests that need the sequence from its start.
uint32_t GetRandomSeed();
void SetRandomSeed(uint32_t seed);
