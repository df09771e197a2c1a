// The tick clock: milliseconds since an arbitrary start, wrapping at 2^32 like the system's.
// Tests switch it to a manual clock that only moves when told (manualclock.h).
#pragma once

#include <cstdint>
#include <ctime>

uint32_t GetTickCount();
// Where GetTickCount reads while set; null: the monotonic clock. Only a test clock sets one.
using TickSource = uint32_t (*)();
void SetTickSource(TickSource source);
// Sleeps the calling thread.
void SleepMilliseconds(uint32_t milliseconds);

namespace platform {
// The moment as a calendar time of the system's time zone.
std::tm LocalTime(std::time_t moment);
} // namespace platform
