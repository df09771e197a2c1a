/*
 * Two atomic counters stand in for the real clocks. The Use functions install a plain function
 * that reads the counter as the clock's source, or pass null to remove it.
 */
#include "platform/system/manualclock.h"

#include "platform/system/clock.h"
#include "platform/system/mmtimer.h"

#include <atomic>

namespace {

std::atomic<uint32_t> g_manual_tick{0};
std::atomic<uint64_t> g_manual_ns{0};

uint32_t ManualTick() {
    return g_manual_tick.load();
}

uint64_t ManualNanoseconds() {
    return g_manual_ns.load();
}

} // namespace

void UseManualTickClock(bool manual, uint32_t start) {
    // Stored before the switch, so the manual source starts from this value.
    g_manual_tick.store(start);
    SetTickSource(manual ? &ManualTick : nullptr);
}

void SetManualTickCount(uint32_t tick) {
    g_manual_tick.store(tick);
}

void AdvanceManualTickCount(uint32_t milliseconds) {
    // Unsigned addition wraps: 0xFFFFFFFF advanced by 2 gives 1.
    g_manual_tick.fetch_add(milliseconds);
}

void UseManualMultimediaClock(bool manual, uint64_t start_ns) {
    g_manual_ns.store(start_ns);
    SetNanosecondSource(manual ? &ManualNanoseconds : nullptr);
}

void AdvanceManualMultimediaClock(uint64_t nanoseconds) {
    g_manual_ns.fetch_add(nanoseconds);
}
