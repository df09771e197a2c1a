// The multimedia timer and the performance counter: timer capabilities and resolution requests, a
// millisecond clock and a nanosecond counter, all over clock_gettime(CLOCK_MONOTONIC).
// Tests switch to a manual clock that only moves when told (manualclock.h), and can make the capability
// query fail.
#pragma once

#include <cstdint>

using MMRESULT = uint32_t;

constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;

struct TIMECAPS {
    uint32_t wPeriodMin = 0;
    uint32_t wPeriodMax = 0;
};

// Smallest and largest period in milliseconds that timeBeginPeriod accepts.
MMRESULT timeGetDevCaps(TIMECAPS* caps, uint32_t size);
// Requests and releases a timer resolution. The monotonic clock already has it, so these only count.
MMRESULT timeBeginPeriod(uint32_t period);
MMRESULT timeEndPeriod(uint32_t period);
// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t timeGetTime();

// The performance counter: ticks of QueryPerformanceFrequency per second.
bool QueryPerformanceCounter(int64_t* count);
bool QueryPerformanceFrequency(int64_t* frequency);

// Where both clocks read nanoseconds while set; null: the monotonic clock. Only a test clock sets one.
using NanosecondSource = uint64_t (*)();
void SetNanosecondSource(NanosecondSource source);

// Test controls.
// Makes timeGetDevCaps fail (or succeed again).
void SetTimerCapsAvailable(bool available);
// timeBeginPeriod calls not yet matched by timeEndPeriod.
int RaisedTimerPeriods();
