// Manual clocks for tests, in the test library only: the tick clock and the multimedia clocks move only
// when told.
#pragma once

#include <cstdint>

// Switches GetTickCount to the manual clock (starting at the given value) or back to the real one.
void UseManualTickClock(bool manual, uint32_t start = 0);
void SetManualTickCount(uint32_t tick);
void AdvanceManualTickCount(uint32_t milliseconds);

// Switches timeGetTime and the performance counter to a manual clock starting at start_ns, or back to the
// real one.
void UseManualMultimediaClock(bool manual, uint64_t start_ns = 0);
void AdvanceManualMultimediaClock(uint64_t nanoseconds);
