// Locks and events for the engine's two threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A recursive lock, entered and left by the same thread.
class cCriticalSection {
public:
    void Enter() { m_mutex.lock(); }
    bool TryEnter() { return m_mutex.try_lock(); }
    void Leave() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

// Holds a critical section for the scope.
class cCriticalSectionLock {
public:
    explicit cCriticalSectionLock(cCriticalSection& section) : m_section(section) { m_section.Enter(); }
    ~cCriticalSectionLock() { m_section.Leave(); }
    cCriticalSectionLock(const cCriticalSectionLock&) = delete;
    cCriticalSectionLock& operator=(const cCriticalSectionLock&) = delete;

private:
    cCriticalSection& m_section;
};

// A signalled/unsignalled event. An auto-reset event lets one waiter through per Set.
class cEvent {
public:
    explicit cEvent(bool manual_reset = false, bool signalled = false)
        : m_manual_reset(manual_reset), m_signalled(signalled) {}
    void Set();
    void Reset();
    // Waits up to timeout_ms (UINT32_MAX waits forever); true when the event was signalled.
    bool Wait(uint32_t timeout_ms = UINT32_MAX);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_manual_reset;
    bool m_signalled;
};
