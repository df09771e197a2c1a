// cTimerManager: the frame clock. It raises the system timer resolution for the whole run, owns the
// timers it creates, and once per frame measures the time since the previous frame: m_frame_time is
// the time step every animation reads, limited to 0.001..0.1 s.
#pragma once

#include "engine/core/singleton.h"

#include <cstdint>
#include <deque>
#include <vector>

class cTimer;

class cTimerManager : public cSingletonBase {
public:
    static constexpr float MIN_FRAME_TIME = 0.001f;
    static constexpr float MAX_FRAME_TIME = 0.1f;

    static cTimerManager* Instance();
    static cTimerManager* CreateInstance();

    cTimerManager();
    ~cTimerManager() override;

    // The per-frame measurement; first step of the frame update.
    void Update();
    // A new timer owned by the manager.
    cTimer* CreateTimer(float start_seconds, bool high_resolution);
    // Puts a timer into the table, reusing the oldest freed slot first.
    void AddTimer(cTimer* timer);
    // Deletes a timer of the table and frees its slot; null or a foreign timer does nothing.
    void RemoveTimer(cTimer* timer);

    // The period passed to timeBeginPeriod; 0 when the timer capabilities could not be queried.
    uint32_t m_period = 0;
    // The timer table: owned timers by slot, the used slot indices, the freed indices to reuse first.
    std::vector<cTimer*> m_timers;
    std::vector<int> m_used;
    std::deque<int> m_free;
    // The clock read every frame.
    cTimer* m_main_clock = nullptr;
    // The main clock at the previous frame, in seconds (double, so frame times stay exact in long runs).
    double m_last_time = 0.0;
    // The time step of the current frame in seconds.
    float m_frame_time = 0.0f;
    // Frames counted in the last whole second.
    int32_t m_fps = 0;
    // Frames counted since the last whole second.
    int32_t m_frame_count = 0;
    // Seconds accumulated toward the next whole second.
    float m_second_time = 0.0f;
};
