#include "platform/system/sync.h"

#include <chrono>

void cEvent::Set() {
    {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    if (m_manual_reset)
        m_changed.notify_all();
    else
        m_changed.notify_one();
}

void cEvent::Reset() {
    std::lock_guard lock(m_mutex);
    m_signalled = false;
}

bool cEvent::Wait(uint32_t timeout_ms) {
    std::unique_lock lock(m_mutex);
    const auto ready = [this] { return m_signalled; };
    // A poll answers from the flag: a wait for no time would still ask the system for a timed wait.
    if (timeout_ms == 0) {
        if (!ready())
            return false;
    } else if (timeout_ms == UINT32_MAX) {
        m_changed.wait(lock, ready);
    } else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), ready)) {
        return false;
    }
    if (!m_manual_reset)
        m_signalled = false;
    return true;
}
