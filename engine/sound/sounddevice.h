// cSoundDevice: the DirectSound device, its primary buffer and listener, the sound lock, and the
// streaming thread whose body is the run delegate.
#pragma once

#include "engine/core/delegate.h"
#include "engine/core/thread.h"
#include "platform/audio/dsound.h"
#include "platform/system/sync.h"

class cSoundDevice : public cThread {
public:
    // Opens the device; without one the device has no DirectSound object and everything stays silent.
    cSoundDevice();
    // Stops the thread, releases the listener, the primary buffer and the device.
    ~cSoundDevice() override;
    // Invokes the run delegate with 1 when one is set.
    void Run() override;

    void Lock() { m_lock.Enter(); }
    void Unlock() { m_lock.Leave(); }
    cCriticalSection& GetLock() { return m_lock; }
    // A three-second secondary buffer for the format, or null.
    IDirectSoundBuffer* CreateBuffer(const WAVEFORMATEX& format);
    void CommitListener();
    // Sleeps one period of the streaming loop; false once the thread must end.
    bool WaitStreamPeriod(uint32_t period_ms) { return WaitPeriod(period_ms); }
    bool StopRequested() const { return IsStopRequested(); }

    IDirectSound* m_direct_sound = nullptr;
    IDirectSoundBuffer* m_primary_buffer = nullptr;
    IDirectSound3DListener* m_listener = nullptr;
    cDelegatePtr m_run_delegate;
    cCriticalSection m_lock;
};
