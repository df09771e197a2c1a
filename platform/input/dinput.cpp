/*
 * Devices pass a backend's input to callers through counted objects in the DirectInput style.
 * DirectInputCreateA makes the root object, and its CreateDevice binds a keyboard or mouse to the
 * backend current at that moment. A device needs a data format before Acquire, and must be
 * acquired before GetDeviceState. A state read takes the backend's present state, then passes keys
 * or buttons through the backend's latch, if it has one, which replays recorded changes one per
 * read. A failed read unacquires the device, so the caller has to acquire it again.
 */
#include "platform/input/dinput.h"

#include "platform/system/sync.h"

#include <atomic>
#include <cstring>

const GUID GUID_SysKeyboard = {0x51505600, 0x0001, 0x0700, {0x49, 0x4E, 0x50, 0x55, 0x54, 0x4B, 0x42, 0x44}};
const GUID GUID_SysMouse = {0x51505600, 0x0002, 0x0700, {0x49, 0x4E, 0x50, 0x55, 0x54, 0x4D, 0x53, 0x45}};
const GUID IID_IDirectInputA = {0x51505601, 0x0001, 0x0000, {0x49, 0x4E, 0x50, 0x55, 0x54, 0x00, 0x00, 0x00}};
const GUID IID_IDirectInput7A = {0x51505601, 0x0001, 0x0700, {0x49, 0x4E, 0x50, 0x55, 0x54, 0x00, 0x00, 0x07}};
const GUID IID_IDirectInputDeviceA = {0x51505602, 0x0001, 0x0000, {0x49, 0x4E, 0x50, 0x55, 0x54, 0x44, 0x00, 0x00}};
const GUID IID_IDirectInputDevice7A = {0x51505602, 0x0001, 0x0700, {0x49, 0x4E, 0x50, 0x55, 0x54, 0x44, 0x00, 0x07}};

// The second number is the record size in bytes. SetDataFormat tells formats apart by it alone,
// and GetDeviceState demands it as the buffer size: 256 for keys, 16 for the mouse.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 256};
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), sizeof(DIMOUSESTATE)};
const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIDATAFORMAT), sizeof(DIJOYSTATE)};

namespace {

std::atomic<cInputBackend*> g_backend{nullptr};

enum class DeviceKind { Keyboard, Mouse };

// A counted object that answers QueryInterface for its interface under both of that interface's ids.
template <class Interface> class cCounted : public Interface {
public:
    cCounted(const GUID& iid, const GUID& iid7) : m_iid(iid), m_iid7(iid7) {}

    HRESULT QueryInterface(const GUID& iid, void** object) override {
        if (!object)
            return DIERR_INVALIDPARAM;
        if (iid == m_iid7 || iid == m_iid) {
            AddRef();
            *object = static_cast<Interface*>(this);
            return DI_OK;
        }
        *object = nullptr;
        return DIERR_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        // The count is copied out first because the object is gone after the delete; the creator's
        // reference is the 1 it starts with.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ~cCounted() override = default;

private:
    const GUID& m_iid;
    const GUID& m_iid7;
    ULONG m_references = 1;
};

class cDevice final : public cCounted<IDirectInputDevice7A> {
public:
    cDevice(DeviceKind kind, cInputBackend* backend)
        : cCounted(IID_IDirectInputDeviceA, IID_IDirectInputDevice7A), m_kind(kind), m_backend(backend) {}

    HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
        if (m_acquired)
            return DIERR_ACQUIRED;
        const DIDATAFORMAT* expected = m_kind == DeviceKind::Keyboard ? &c_dfDIKeyboard : &c_dfDIMouse;
        if (!format || format->dwDataSize != expected->dwDataSize)
            return DIERR_INVALIDPARAM;
        // The pointer is kept, not the contents, so the format has to outlive the device.
        m_format = format;
        return DI_OK;
    }
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        // Exactly one flag of each pair must be given: 0x6 (nonexclusive, foreground) passes,
        // while 0x4 lacks a sharing flag and 0x7 has both. Of the arguments, just the window and
        // the foreground rule are kept.
        const bool one_sharing = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
        const bool one_focus = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
        if (!one_sharing || !one_focus)
            return DIERR_INVALIDPARAM;
        m_window = window;
        m_foreground_only = (flags & DISCL_FOREGROUND) != 0;
        return DI_OK;
    }
    HRESULT SetEventNotification(cEvent* event) override {
        if (m_acquired)
            return DIERR_ACQUIRED;
        m_event = event;
        if (m_kind == DeviceKind::Mouse)
            m_backend->SetMouseNotification(event);
        return DI_OK;
    }
    HRESULT Acquire() override {
        if (!m_format)
            return DIERR_INVALIDPARAM;
        // Checked ahead of the acquired state, so a foreground device that is already acquired
        // gets an error here, not DI_NOEFFECT, once its window is in the background.
        if (m_foreground_only && !m_backend->IsForeground(m_window))
            return DIERR_OTHERAPPHASPRIO;
        if (m_acquired)
            return DI_NOEFFECT;
        m_acquired = true;
        return DI_OK;
    }
    HRESULT Unacquire() override {
        if (!m_acquired)
            return DI_NOEFFECT;
        m_acquired = false;
        return DI_OK;
    }
    HRESULT GetDeviceState(DWORD size, void* data) override {
        if (!data || !m_format || size != m_format->dwDataSize)
            return DIERR_INVALIDPARAM;
        if (!m_acquired)
            return DIERR_NOTACQUIRED;
        const bool keyboard = m_kind == DeviceKind::Keyboard;
        cInputLatch* latch = keyboard ? m_backend->KeyboardLatch() : m_backend->MouseLatch();
        bool read = !m_foreground_only || m_backend->IsForeground(m_window);
        if (read && keyboard)
            read = m_backend->ReadKeyboard(static_cast<BYTE*>(data));
        else if (read)
            read = m_backend->ReadMouse(static_cast<DIMOUSESTATE*>(data));
        // Changes latched before the loss are dropped so that they don't surface as stale presses
        // after the next Acquire.
        if (!read) {
            if (latch)
                latch->Forget();
            m_acquired = false;
            return DIERR_INPUTLOST;
        }
        // The record just read serves as both input and output: Read looks at each entry before it
        // overwrites it. Mouse axes bypass the latch.
        if (latch && keyboard)
            latch->Read(static_cast<BYTE*>(data), static_cast<BYTE*>(data), 256);
        else if (latch)
            latch->Read(static_cast<DIMOUSESTATE*>(data)->rgbButtons, static_cast<DIMOUSESTATE*>(data)->rgbButtons, 4);
        return DI_OK;
    }
    HRESULT Poll() override { return m_acquired ? DI_NOEFFECT : DIERR_NOTACQUIRED; }

private:
    ~cDevice() override {
        // The backend would otherwise go on setting this device's event after the device is gone.
        if (m_kind == DeviceKind::Mouse && m_event)
            m_backend->SetMouseNotification(nullptr);
    }

    DeviceKind m_kind;
    cInputBackend* m_backend;
    const DIDATAFORMAT* m_format = nullptr;
    HWND m_window = nullptr;
    bool m_foreground_only = false;
    bool m_acquired = false;
    cEvent* m_event = nullptr;
};

class cDirectInput final : public cCounted<IDirectInput7A> {
public:
    cDirectInput() : cCounted(IID_IDirectInputA, IID_IDirectInput7A) {}

    HRESULT CreateDevice(const GUID& device, IDirectInputDeviceA** created, IUnknown* outer) override {
        if (!created || outer)
            return DIERR_INVALIDPARAM;
        *created = nullptr;
        if (device == GUID_SysKeyboard)
            *created = new cDevice(DeviceKind::Keyboard, CurrentInputBackend());
        else if (device == GUID_SysMouse)
            *created = new cDevice(DeviceKind::Mouse, CurrentInputBackend());
        else
            return DIERR_DEVICENOTREG;
        return DI_OK;
    }

private:
    ~cDirectInput() override = default;
};

} // namespace

void cInputLatch::Record(int index, bool down) {
    if (index < 0 || index >= SIZE)
        return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    const BYTE state = down ? 1 : 0;
    if (m_recorded[index] == state)
        return;
    // At the limit of 8 the new change cancels one that is waiting: 8 becomes 7, not 9. Both are
    // odd, so once the pending changes are replayed the reported state still ends at the recorded
    // one.
    m_recorded[index] = state;
    // Dropping a pair keeps the order of downs and ups.
    m_pending[index] = static_cast<BYTE>(m_pending[index] < MAX_PENDING ? m_pending[index] + 1 : m_pending[index] - 1);
}

// Each pending change flips the reported state once. A tap between reads leaves 2 pending: the
// first read gives 0x80 with 1 left, the second gives 0 with none left, and the third follows now.
void cInputLatch::Read(const BYTE* now, BYTE* reported, int count) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (int i = 0; i < count && i < SIZE; ++i) {
        if (m_pending[i] > 0) {
            m_reported[i] ^= 1;
            --m_pending[i];
        } else {
            // The recorded state follows the device as well, so an event that arrives late for a
            // state already reported here counts as no change.
            m_reported[i] = now[i] ? 1 : 0;
            m_recorded[i] = m_reported[i];
        }
        reported[i] = m_reported[i] ? 0x80 : 0;
    }
}

void cInputLatch::Forget() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (int i = 0; i < SIZE; ++i)
        m_pending[i] = 0;
}

HRESULT DirectInputCreateA(HINSTANCE, DWORD version, IDirectInputA** created, IUnknown* outer) {
    if (!created || outer)
        return DIERR_INVALIDPARAM;
    *created = nullptr;
    if (version < DIRECTINPUT_VERSION)
        return DIERR_OLDDIRECTINPUTVERSION;
    *created = new cDirectInput();
    return DI_OK;
}

bool GetCursorClientPos(HWND window, POINT* point) {
    return point && CurrentInputBackend()->GetCursorClientPos(window, point);
}

// The pointer isn't owned, and devices keep the one they were created with, so a backend has to
// outlive its devices.
void SetInputBackend(cInputBackend* backend) {
    g_backend.store(backend);
}

cInputBackend* CurrentInputBackend() {
    cInputBackend* backend = g_backend.load();
    return backend ? backend : SdlInputBackend();
}
