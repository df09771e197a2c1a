#include "platform/system/clock.h"

#include <atomic>
#include <ctime>
#include <thread>

namespace {
std::atomic<bool> g_manual{false};
std::atomic<uint32_t> g_manual_tick{0};
} // namespace

uint32_t GetTickCount() {
    if (g_manual.load())
        return g_manual_tick.load();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void UseManualTickClock(bool manual, uint32_t start) {
    g_manual_tick.store(start);
    g_manual.store(manual);
}

void SetManualTickCount(uint32_t tick) {
    g_manual_tick.store(tick);
}

void AdvanceManualTickCount(uint32_t milliseconds) {
    g_manual_tick.fetch_add(milliseconds);
}

void SleepMilliseconds(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
