/*
 * Derives the millisecond clock and the performance counter from one nanosecond reading, so the
 * two agree under the real clock and a test clock alike. The period calls check their range and
 * then only move a counter.
 */
#include "platform/system/mmtimer.h"

#include <atomic>
#include <ctime>

namespace {

constexpr uint32_t PERIOD_MIN = 1;
constexpr uint32_t PERIOD_MAX = 1000000;

// The test clock, when one is set, and what the timer queries report.
struct TimerState {
    std::atomic<NanosecondSource> source{nullptr};
    std::atomic<bool> caps_available{true};
    std::atomic<int> raised_periods{0};
};

TimerState g_timer;

uint64_t NowNanoseconds() {
    // Loaded once into a local, so a source cleared by another thread between the test and the
    // call cannot lead to a call through null.
    if (const NanosecondSource source = g_timer.source.load())
        return source();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

} // namespace

MMRESULT timeGetDevCaps(TIMECAPS* caps, uint32_t size) {
    if (!caps || size < sizeof(TIMECAPS) || !g_timer.caps_available.load())
        return TIMERR_NOCANDO;
    caps->wPeriodMin = PERIOD_MIN;
    caps->wPeriodMax = PERIOD_MAX;
    return TIMERR_NOERROR;
}

MMRESULT timeBeginPeriod(uint32_t period) {
    if (period < PERIOD_MIN || period > PERIOD_MAX)
        return TIMERR_NOCANDO;
    g_timer.raised_periods.fetch_add(1);
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(uint32_t period) {
    if (period < PERIOD_MIN || period > PERIOD_MAX)
        return TIMERR_NOCANDO;
    // Calls are matched by number and not by period: a begin with 1 and an end with 5 bring the
    // count back to 0.
    g_timer.raised_periods.fetch_sub(1);
    return TIMERR_NOERROR;
}

uint32_t timeGetTime() {
    // Narrowed after the division, so the wrap falls at 2^32 milliseconds; unsigned differences
    // stay right across it.
    return static_cast<uint32_t>(NowNanoseconds() / 1000000u);
}

bool QueryPerformanceCounter(int64_t* count) {
    if (!count)
        return false;
    *count = static_cast<int64_t>(NowNanoseconds());
    return true;
}

// Must stay in step with the counter, which hands out raw nanoseconds: a difference of 16000000
// ticks is 0.016 seconds.
bool QueryPerformanceFrequency(int64_t* frequency) {
    if (!frequency)
        return false;
    *frequency = 1000000000;
    return true;
}

void SetNanosecondSource(NanosecondSource source) {
    g_timer.source.store(source);
}

void SetTimerCapsAvailable(bool available) {
    g_timer.caps_available.store(available);
}

int RaisedTimerPeriods() {
    return g_timer.raised_periods.load();
}
