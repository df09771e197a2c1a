/*
 * Runs a body on its own thread, steered by three flags under one mutex, with one condition
 * variable to announce changes. A stop is final: Resume does nothing after it.
 */
#include "platform/system/thread.h"

#include <chrono>

cPlatformThread::cPlatformThread(std::function<void()> body) : m_body(std::move(body)) {}

cPlatformThread::~cPlatformThread() {
    Stop();
}

void cPlatformThread::Resume() {
    std::lock_guard lock(m_mutex);
    if (m_stop)
        return;
    m_suspended = false;
    if (!m_started) {
        m_started = true;
        m_thread = std::thread([this] { m_body(); });
    }
    m_wake.notify_all();
}

void cPlatformThread::Suspend() {
    std::lock_guard lock(m_mutex);
    m_suspended = true;
}

void cPlatformThread::Stop() {
    {
        // The lock is released before the join, because the body needs it in WaitPeriod to see the
        // stop.
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_wake.notify_all();
    }
    // A body that calls Stop itself must not join its own thread.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

bool cPlatformThread::WaitPeriod(uint32_t period_ms) {
    std::unique_lock lock(m_mutex);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(period_ms);
    // Only a stop cuts this sleep short; a Resume leaves the period running. Suspension is looked
    // at afterwards.
    m_wake.wait_until(lock, deadline, [this] { return m_stop; });
    m_wake.wait(lock, [this] { return m_stop || !m_suspended; });
    return !m_stop;
}

bool cPlatformThread::IsStopRequested() const {
    std::lock_guard lock(m_mutex);
    return m_stop;
}

bool cPlatformThread::HasStarted() const {
    std::lock_guard lock(m_mutex);
    return m_started;
}
