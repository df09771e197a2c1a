/*
 * Drives a DirectInput-style layer from two ends: device objects fed by a scripted backend, and
 * the SDL backend fed by pushed SDL events. The device tests install the script as backend, create
 * a device, give it a data format and a cooperative level, and acquire it before state can be
 * read. Between events and reads sits a latch, which keeps key and button changes that come and go
 * between two reads and hands them out one per read. The SDL tests start the event subsystem
 * themselves and flush its process-wide queue before shutting it down, so that no pushed event
 * leaks into another test.
 */
#include "platform/input/dinput.h"

#include "platform/input/dinput_script.h"
#include "platform/system/sync.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DinputKeyMapTest, ScancodesOfTheKeysTheProgramReads) {
    // Extended keys carry 0x80 on top of the plain scancode: Enter is 28 and keypad Enter 28 + 128
    // = 156, left Alt is 56 and right Alt 56 + 128 = 184.
    const std::pair<SDL_Scancode, uint8_t> keys[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},   {SDL_SCANCODE_RETURN, 28},   {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_LALT, 56},       {SDL_SCANCODE_RALT, 184},    {SDL_SCANCODE_LCTRL, 29},
        {SDL_SCANCODE_RCTRL, 157},     {SDL_SCANCODE_LSHIFT, 42},   {SDL_SCANCODE_RSHIFT, 54},
        {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_BACKSPACE, 0x0E},
        {SDL_SCANCODE_DELETE, 0xD3},   {SDL_SCANCODE_LEFT, 0xCB},   {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_HOME, 0xC7},     {SDL_SCANCODE_END, 0xCF},    {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_A, 0x1E},        {SDL_SCANCODE_Q, 0x10},      {SDL_SCANCODE_M, 0x32},
        {SDL_SCANCODE_1, 0x02},        {SDL_SCANCODE_0, 0x0B},      {SDL_SCANCODE_F1, 0x3B},
        {SDL_SCANCODE_F12, 0x58},      {SDL_SCANCODE_KP_0, 0x52},   {SDL_SCANCODE_TAB, 0x0F},
    };
    for (const auto& [scancode, dik] : keys)
        EXPECT_EQ(DikFromSdlScancode(scancode), dik) << SDL_GetScancodeName(scancode);
    // Zero means that no key matches. The values -1 and SDL_NUM_SCANCODES lie just outside the two
    // ends of the valid range, so they check that neither end is read past.
    EXPECT_EQ(DikFromSdlScancode(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(DikFromSdlScancode(-1), 0);
    EXPECT_EQ(DikFromSdlScancode(SDL_NUM_SCANCODES), 0);
}

class DinputDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        // The script goes in first, so that the input object and the devices made from it find it
        // as the current backend.
        SetInputBackend(&m_script);
        ASSERT_EQ(DirectInputCreateA(nullptr, DIRECTINPUT_VERSION, &m_input, nullptr), DI_OK);
    }
    void TearDown() override {
        // gtest runs TearDown even after a fatal failure in SetUp, so the pointer may still be
        // null here.
        if (m_input)
            m_input->Release();
        // The script is a member and dies with the fixture, so the backend must stop pointing at
        // it before that.
        SetInputBackend(nullptr);
    }
    // The caller owns the returned reference and has to release it. EXPECT is used because ASSERT
    // only works in functions that return void; a failed creation therefore goes on and can return
    // null, which the callers check.
    IDirectInputDevice7A* Create(const GUID& guid) {
        IDirectInputDeviceA* device = nullptr;
        EXPECT_EQ(m_input->CreateDevice(guid, &device, nullptr), DI_OK);
        return device;
    }

    cScriptedInput m_script;
    IDirectInputA* m_input = nullptr;
};

TEST_F(DinputDeviceTest, DeviceStatesFollowTheObjectRules) {
    IDirectInputDevice7A* keyboard = Create(GUID_SysKeyboard);
    ASSERT_NE(keyboard, nullptr);
    BYTE keys[256];
    EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM); // no data format yet
    // The format must suit the kind of device: a mouse layout is refused for a keyboard.
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIMouse), DIERR_INVALIDPARAM);
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    // Foreground and background contradict each other, and no exclusive or nonexclusive flag is
    // given. The null window is not the reason for the refusal, since the next call passes null
    // too and is accepted.
    EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_FOREGROUND | DISCL_BACKGROUND), DIERR_INVALIDPARAM);
    ASSERT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    // Acquiring twice is not an error: DI_NOEFFECT is a success code that says the device was
    // already acquired.
    EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
    // The size must match the data format, which for the keyboard is 256 bytes, one per key code.
    EXPECT_EQ(keyboard->GetDeviceState(16, keys), DIERR_INVALIDPARAM);
    m_script.PressKey(DIK_ESCAPE);
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    // A key that is down has the high bit set; a key that is up reads as zero.
    EXPECT_EQ(keys[DIK_ESCAPE], 0x80);
    EXPECT_EQ(keys[DIK_RETURN], 0);

    // Losing the foreground loses the input; acquiring fails until it comes back.
    m_script.SetForeground(false);
    // The loss is reported once. The first read answers DIERR_INPUTLOST and leaves the device
    // unacquired, so the second read gets the plain DIERR_NOTACQUIRED.
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
    m_script.SetForeground(true);
    // DI_OK rather than DI_NOEFFECT shows that regaining the foreground did not acquire the device
    // by itself; the program has to ask again.
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->Unacquire(), DI_OK);
    EXPECT_EQ(keyboard->Unacquire(), DI_NOEFFECT);

    void* other = nullptr;
    EXPECT_EQ(keyboard->QueryInterface(IID_IDirectInput7A, &other), DIERR_NOINTERFACE);
    // Release returns the references that remain. Zero shows that the refused QueryInterface above
    // added none.
    EXPECT_EQ(keyboard->Release(), 0u);
    IDirectInputDeviceA* none = nullptr;
    EXPECT_EQ(m_input->CreateDevice(IID_IDirectInput7A, &none, nullptr), DIERR_DEVICENOTREG);
}

TEST_F(DinputDeviceTest, MouseReportsButtonsMovementAndChanges) {
    IDirectInputDevice7A* mouse = Create(GUID_SysMouse);
    ASSERT_NE(mouse, nullptr);
    cEvent changed;
    ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);
    ASSERT_EQ(mouse->SetCooperativeLevel(nullptr, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE), DI_OK);
    ASSERT_EQ(mouse->SetEventNotification(&changed), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    // Acquiring alone signals nothing. A wait of 0 only polls, so the test never blocks here.
    EXPECT_FALSE(changed.Wait(0));
    m_script.PressButton(1);
    m_script.MoveMouse(7, 2);
    // The press and the movement leave one signal between them: the event holds a state and not a
    // count, and the first successful wait uses it up.
    EXPECT_TRUE(changed.Wait(0));
    EXPECT_FALSE(changed.Wait(0)); // auto-reset
    DIMOUSESTATE state;
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.rgbButtons[1], 0x80);
    EXPECT_EQ(state.rgbButtons[0], 0);
    EXPECT_EQ(state.lX, 7);
    EXPECT_EQ(state.lY, 2);
    // Movement is relative to the previous read, so the 7 is delivered once and the next read
    // starts again from 0.
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    mouse->Release();
}

TEST(DinputSdlTest, MouseEventsBecomeMovementAndNotifications) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    cInputBackend* sdl = SdlInputBackend();
    cEvent changed;
    sdl->SetMouseNotification(&changed);
    DIMOUSESTATE state;
    ASSERT_TRUE(sdl->ReadMouse(&state)); // drops what came before

    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = 5;
    event.motion.yrel = -3;
    SDL_PushEvent(&event);
    // The members of SDL_Event share one union, so the event is cleared first; otherwise the
    // motion values would still lie in the wheel fields.
    event = SDL_Event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = -2;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
    // No read takes place between the pushes and this wait, so the notification cannot depend on
    // one.
    EXPECT_TRUE(changed.Wait(0));

    ASSERT_TRUE(sdl->ReadMouse(&state));
    EXPECT_EQ(state.lX, 5);
    EXPECT_EQ(state.lY, -3);
    // SDL counts wheel notches while DirectInput counts 120 per notch, so -2 becomes -240.
    EXPECT_EQ(state.lZ, -240);
    // The event is a local variable, so the backend must let go of it before the test returns.
    sdl->SetMouseNotification(nullptr);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(InputLatchTest, EveryChangeBetweenTwoReadsIsReportedInOrder) {
    struct Case {
        const char* name;
        bool held_before; // the key was down at the read before
        std::vector<bool> changes;
        std::vector<bool> reads;
    };
    // Recorded changes come out one per read, and once they are used up a read gives the live
    // state. For the tap, down and up are recorded while the live state is already up: the reads
    // give down, up, and then up again from the live state.
    const Case cases[] = {
        {"a tap inside one frame", false, {true, false}, {true, false, false}},
        {"a press", false, {true}, {true, true}},
        {"a release and a press inside one frame", true, {false, true}, {false, true, true}},
        {"a double tap inside one frame", false, {true, false, true, false}, {true, false, true, false, false}},
        {"a repeated state", false, {true, true}, {true, true}},
        {"nothing", true, {}, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cInputLatch latch;
        BYTE now[1] = {static_cast<BYTE>(c.held_before ? 0x80 : 0)};
        BYTE reported[1] = {};
        // This read gives the latch its starting point. With held_before set it has seen the key
        // down, so the release that follows counts as a change.
        latch.Read(now, reported, 1);
        for (bool down : c.changes) {
            latch.Record(0, down);
            // The live state follows the last change, as a real device's would by the time of the
            // next read.
            now[0] = down ? 0x80 : 0;
        }
        for (size_t i = 0; i < c.reads.size(); ++i) {
            latch.Read(now, reported, 1);
            EXPECT_EQ(reported[0], c.reads[i] ? 0x80 : 0) << "read " << i;
        }
    }

    // A flood keeps a bounded backlog and still ends in the state the key has.
    cInputLatch latch;
    const BYTE up[1] = {0};
    BYTE reported[1] = {};
    for (int tap = 0; tap < 100; ++tap) {
        latch.Record(0, true);
        latch.Record(0, false);
    }
    int reads = 0;
    for (; reads < 100; ++reads) {
        latch.Read(up, reported, 1);
        if (reported[0] == 0 && reads % 2 == 1)
            break;
    }
    EXPECT_LE(reads, cInputLatch::MAX_PENDING);
    // This drops what is left of the flood, so the press recorded next is the only change waiting.
    // The second Forget must drop that too, and the read then falls back to the live state, which
    // is up.
    latch.Forget();
    latch.Record(0, true);
    latch.Forget();
    latch.Read(up, reported, 1);
    EXPECT_EQ(reported[0], 0) << "a lost device drops what it had latched";
}

TEST_F(DinputDeviceTest, TapsBetweenTwoReadsReachTheDeviceState) {
    IDirectInputDevice7A* mouse = Create(GUID_SysMouse);
    IDirectInputDevice7A* keyboard = Create(GUID_SysKeyboard);
    ASSERT_TRUE(mouse && keyboard);
    ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    for (IDirectInputDevice7A* device : {mouse, keyboard}) {
        ASSERT_EQ(device->SetCooperativeLevel(nullptr, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE), DI_OK);
        ASSERT_EQ(device->Acquire(), DI_OK);
    }
    // Both taps are over before the first read, when the live state is up again. The 0x80 values
    // below can therefore only come from the latches.
    m_script.PressButton(0);
    m_script.ReleaseButton(0);
    m_script.PressKey(DIK_A);
    m_script.ReleaseKey(DIK_A);
    // Wheel movement is summed instead of queued: two notches of 120 arrive as 240 in one read,
    // while a button delivers one change per read.
    m_script.MoveMouse(0, 0, 120);
    m_script.MoveMouse(0, 0, 120);
    DIMOUSESTATE state;
    BYTE keys[256];
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    EXPECT_EQ(state.rgbButtons[0], 0x80);
    EXPECT_EQ(keys[DIK_A], 0x80);
    EXPECT_EQ(state.lZ, 240) << "both wheel notches";
    // The second read delivers the other half of each tap, the release.
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    EXPECT_EQ(state.rgbButtons[0], 0);
    EXPECT_EQ(keys[DIK_A], 0);
    // TearDown releases only the input object, so the test gives back its own device references.
    mouse->Release();
    keyboard->Release();
}

TEST(DinputSdlTest, ButtonAndKeyEventsInsideOneFrameAreLatched) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    cInputBackend* sdl = SdlInputBackend();
    cInputLatch* buttons = sdl->MouseLatch();
    cInputLatch* keys = sdl->KeyboardLatch();
    ASSERT_TRUE(buttons && keys);
    // Empties both latches, so that changes recorded earlier in the process are not taken for this
    // test's.
    buttons->Forget();
    keys->Forget();
    // The type is set before the callback runs, and the callback fills only the union member that
    // belongs to that type.
    auto push = [](Uint32 type, auto fill) {
        SDL_Event event{};
        event.type = type;
        fill(event);
        SDL_PushEvent(&event);
    };
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
        push(type, [](SDL_Event& event) { event.button.button = SDL_BUTTON_RIGHT; });
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
        push(type, [](SDL_Event& event) { event.key.keysym.scancode = SDL_SCANCODE_Q; });
    // The events never reached SDL's own state: only the latch knows of them.
    const BYTE none[256] = {};
    BYTE reported[256] = {};
    for (bool down : {true, false}) {
        // The latches are indexed in DirectInput's terms, not SDL's: SDL_BUTTON_RIGHT is 3 in SDL
        // but lands at index 1, and the Q scancode lands at DIK_Q. With an all-up live state, the
        // down in the first round must come from the latch.
        buttons->Read(none, reported, 4);
        EXPECT_EQ(reported[1], down ? 0x80 : 0);
        keys->Read(none, reported, 256);
        EXPECT_EQ(reported[DIK_Q], down ? 0x80 : 0);
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

} // namespace
