// A thread that is created suspended, resumed, suspended again and stopped cooperatively. Its body
// calls WaitPeriod between steps: that is where a suspension holds it and where a stop ends it. Nothing
// ever kills a thread that may hold a lock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class cPlatformThread {
public:
    explicit cPlatformThread(std::function<void()> body);
    ~cPlatformThread();
    cPlatformThread(const cPlatformThread&) = delete;
    cPlatformThread& operator=(const cPlatformThread&) = delete;

    // Starts the body on the first call; afterwards releases a suspension.
    void Resume();
    // Holds the body at its next WaitPeriod until Resume.
    void Suspend();
    // Asks the body to end, wakes it and waits for it to return.
    void Stop();

    // Called by the body: sleeps up to period_ms, waits while suspended; false once a stop was asked.
    bool WaitPeriod(uint32_t period_ms);
    bool IsStopRequested() const;
    bool HasStarted() const;

private:
    std::function<void()> m_body;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_started = false;
    bool m_suspended = false;
    bool m_stop = false;
};
