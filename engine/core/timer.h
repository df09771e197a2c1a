// cTimer: a resettable clock in seconds, reading either the multimedia millisecond clock or the
// performance counter.
#pragma once

#include <cstdint>

class cTimer {
public:
    cTimer(bool high_resolution, float start_seconds);
    virtual ~cTimer();

    // Seconds since this timer's time 0.
    float GetSeconds() const;
    // The same reading in double precision; frame times are taken from it so that they keep their
    // precision in long sessions.
    double GetTime() const;
    // Makes GetSeconds return s now.
    void SetSeconds(float s);

    // True to read the performance counter, false to read timeGetTime.
    bool m_high_resolution = false;
    // Performance-counter ticks per second (high resolution only).
    int64_t m_frequency = 0;
    // Counter value at time 0 (high resolution only).
    int64_t m_base_count = 0;
    // timeGetTime at time 0.
    uint32_t m_base_ms = 0;
};
