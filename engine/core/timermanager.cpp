/*
 * Measures frame times and the frame rate, and owns a table of timers that includes its own main
 * clock. Construction raises the system timer resolution before creating that clock, and
 * destruction releases the timers and then restores the resolution. Every slot index is in either
 * the used list or the free queue, which lets slots be recycled without moving other timers.
 */
#include "engine/core/timermanager.h"

#include "engine/core/timer.h"
#include "platform/system/mmtimer.h"

#include <algorithm>

namespace {
cTimerManager* g_timer_manager = nullptr;
}

cTimerManager* cTimerManager::Instance() {
    return GetSingleton(g_timer_manager);
}
cTimerManager* cTimerManager::CreateInstance() {
    return CreateSingleton(g_timer_manager);
}

cTimerManager::cTimerManager() {
    TIMECAPS caps;
    if (timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR) {
        m_period = caps.wPeriodMin;
        timeBeginPeriod(m_period);
    }
    // The millisecond clock at the raised resolution; the performance counter only without one.
    m_main_clock = CreateTimer(0.0f, m_period == 0);
}

cTimerManager::~cTimerManager() {
    // The main clock sits in the table too. Removing it drops its index from the used list, so the
    // loop below does not delete it again.
    RemoveTimer(m_main_clock);
    m_main_clock = nullptr;
    for (int index : m_used)
        delete m_timers[index];
    m_timers.clear();
    m_used.clear();
    m_free.clear();
    // timeEndPeriod has to receive the same value that timeBeginPeriod was given.
    if (m_period != 0)
        timeEndPeriod(m_period);
    if (g_timer_manager == this)
        g_timer_manager = nullptr;
}

// The first call measures from the creation of the main clock, because the last time starts at 0.
void cTimerManager::Update() {
    const double now = m_main_clock->GetTime();
    const float elapsed = static_cast<float>(now - m_last_time);
    m_last_time = m_main_clock->GetTime();
    ++m_frame_count;

    // The frame counter sees the unclamped time, so a long stall completes the second at once.
    m_second_time += elapsed;
    if (m_second_time >= 1.0f) {
        m_fps = m_frame_count;
        m_frame_count = 0;
        // The remainder is carried over, so 1.016 s leaves 0.016 s for the next count.
        m_second_time -= 1.0f;
    }
    // A stall of 0.5 s gives a step of 0.1, and two frames within the same millisecond still give
    // 0.001 rather than zero.
    m_frame_time = std::clamp(elapsed, MIN_FRAME_TIME, MAX_FRAME_TIME);
}

// The manager keeps ownership, so callers release the timer through RemoveTimer and must not
// delete it themselves.
cTimer* cTimerManager::CreateTimer(float start_seconds, bool high_resolution) {
    auto* timer = new cTimer(high_resolution, start_seconds);
    AddTimer(timer);
    return timer;
}

void cTimerManager::AddTimer(cTimer* timer) {
    int index;
    if (!m_free.empty()) {
        // With slots 0 to 2 taken and slot 1 freed, the next timer goes into 1; the table grows
        // only when no slot is free.
        index = m_free.front();
        m_free.pop_front();
    } else {
        index = static_cast<int>(m_timers.size());
    }
    m_used.push_back(index);
    if (index == static_cast<int>(m_timers.size()))
        m_timers.push_back(timer);
    else
        m_timers[index] = timer;
}

void cTimerManager::RemoveTimer(cTimer* timer) {
    if (!timer)
        return;
    // Only used slots are searched, so a null slot is never matched, and an unknown pointer is
    // compared but not dereferenced.
    auto used = std::find_if(m_used.begin(), m_used.end(), [&](int index) { return m_timers[index] == timer; });
    if (used == m_used.end())
        return;
    const int index = *used;
    delete m_timers[index];
    m_timers[index] = nullptr;
    m_free.push_back(index);
    m_used.erase(used);
}
