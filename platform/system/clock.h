// The tick clock: milliseconds since an arbitrary start, wrapping at 2^32 like the system's.
// Tests switch it to a manual clock that only moves when told.
#pragma once

#include <cstdint>

uint32_t GetTickCount();
// Switches to the manual clock (starting at the given value) or back to the real one.
void UseManualTickClock(bool manual, uint32_t start = 0);
void SetManualTickCount(uint32_t tick);
void AdvanceManualTickCount(uint32_t milliseconds);
// Sleeps the calling thread.
void SleepMilliseconds(uint32_t milliseconds);
