// How many locations the load of one level builds at most, its own location included: close-ups that
// open each other along many paths (each opening builds its own copy) would otherwise grow without bound.
#pragma once

#include <cstddef>

constexpr std::size_t MAX_LEVEL_LOCATIONS = 256;
