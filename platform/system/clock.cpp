/*
 * Supplies wrapping millisecond ticks from the monotonic clock or an installed source, plus
 * sleeping and local time; SleepMilliseconds waits in real time even while a source is set.
 */
#include "platform/system/clock.h"

#include <atomic>
#include <ctime>
#include <thread>

namespace {
std::atomic<TickSource> g_source{nullptr};
} // namespace

uint32_t GetTickCount() {
    if (const TickSource source = g_source.load())
        return source();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // Cutting to 32 bits makes the wrap: 4294967297 ms reads as 1.
    return static_cast<uint32_t>(ms);
}

void SetTickSource(TickSource source) {
    g_source.store(source);
}

void SleepMilliseconds(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace platform {

std::tm LocalTime(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}

} // namespace platform
