/*
 * Measures seconds as the distance between a running clock and a stored base value. Setting the
 * time only moves the base, so reading never changes the timer. The chosen clock decides which
 * base and unit are used.
 */
#include "engine/core/timer.h"

#include "platform/system/mmtimer.h"

cTimer::cTimer(bool high_resolution, float start_seconds) : m_high_resolution(high_resolution) {
    // A frequency of 1 keeps the divisor in GetTime valid when the query fails. This must precede
    // SetSeconds, which multiplies by the frequency.
    if (m_high_resolution && (!QueryPerformanceFrequency(&m_frequency) || m_frequency <= 0))
        m_frequency = 1;
    SetSeconds(start_seconds);
}

cTimer::~cTimer() = default;

float cTimer::GetSeconds() const {
    return static_cast<float>(GetTime());
}

double cTimer::GetTime() const {
    if (m_high_resolution) {
        int64_t count = 0;
        QueryPerformanceCounter(&count);
        return static_cast<double>(count - m_base_count) / static_cast<double>(m_frequency);
    }
    // Unsigned subtraction survives the clock's wrap: from base 0xFFFFFF00 to reading 0x100 is
    // 0x200, or 512 ms. The result itself starts over after 2^32 ms, about 49.7 days.
    const uint32_t elapsed = timeGetTime() - m_base_ms;
    return static_cast<double>(elapsed) * 0.001;
}

void cTimer::SetSeconds(float s) {
    if (m_high_resolution) {
        int64_t count = 0;
        QueryPerformanceCounter(&count);
        // At 10,000,000 ticks per second, a start of 5 puts the base 50,000,000 ticks back, so the
        // next reading is about 5.0.
        m_base_count = count - static_cast<int64_t>(static_cast<double>(s) * static_cast<double>(m_frequency));
        return;
    }
    // Through a signed integer, so that a negative start is defined too.
    m_base_ms = timeGetTime() - static_cast<uint32_t>(static_cast<int64_t>(static_cast<double>(s) * 1000.0));
}
