// cThread: base of an object that owns one thread, created suspended so that the derived object can
// finish its construction before Run starts. The body loops on WaitPeriod, which holds it while it is
// suspended and ends it when a stop is asked; destruction stops the thread cooperatively and joins it.
#pragma once

#include "platform/system/thread.h"

#include <cstdint>
#include <vector>

class cThread {
public:
    cThread();
    virtual ~cThread();
    // The thread body.
    virtual void Run() = 0;

    void Suspend();
    void Resume();
    // Asks the body to return and waits for it. A derived class whose body uses its own members calls
    // this first in its destructor, before those members go.
    void Stop();

    // Removes the first entry equal to the thread from the process thread list; true when found.
    static bool RemoveFromThreadList(cThread* thread);
    // The threads that exist, in creation order.
    static const std::vector<cThread*>& ThreadList();

protected:
    // Sleeps up to period_ms and waits while suspended; false once the thread must end.
    bool WaitPeriod(uint32_t period_ms) { return m_thread.WaitPeriod(period_ms); }
    bool IsStopRequested() const { return m_thread.IsStopRequested(); }

private:
    static void ThreadEntry(cThread* thread);

    cPlatformThread m_thread;
};

// Creates the process thread list (part of the static set-up).
void InitThreadList();
