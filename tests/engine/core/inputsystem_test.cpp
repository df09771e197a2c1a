/*
 * Tests input polling and keyboard layouts against a scripted device. A test sets keys, buttons or
 * movement on the script, calls Update, and then inspects the current and previous states, the
 * change flags and the axes. Update stands for one frame, so press and release edges exist only
 * between two calls. The character tests instead call KeyToUnicode directly after changing the
 * script. The last two tests work on the layout functions alone, without the fixture; the active
 * layout outlives a single test, so tests that change it put it back.
 */
#include "engine/core/inputsystem.h"

#include "platform/input/dinput_script.h"
#include "platform/input/keyboardlayout.h"

#include <gtest/gtest.h>

namespace {

class InputSystemTest : public testing::Test {
protected:
    void SetUp() override {
        InitSingletonList();
        // The script is installed before Init runs, so the input system starts on the scripted
        // device.
        SetInputBackend(&m_script);
        m_input = cInputSystem::Instance();
        ASSERT_TRUE(m_input->Init());
    }
    void TearDown() override {
        // The singletons go first, while the backend is still installed. The backend is then reset
        // because m_script dies with the fixture and the registered pointer would dangle.
        DestroyAllSingletons();
        SetInputBackend(nullptr);
    }

    cScriptedInput m_script;
    // Borrowed from the singleton list, which destroys it in TearDown; the fixture must not delete
    // it.
    cInputSystem* m_input = nullptr;
};

TEST_F(InputSystemTest, LeftButtonGoesDownIsHeldAndGoesUp) {
    // One row is one Update. The two edges follow from the pair of states: current 1 with previous
    // 0 is a press, current 0 with previous 1 is a release, and equal values are neither.
    struct Frame {
        bool press;
        bool release;
        uint8_t current;
        uint8_t previous;
        bool changed;
    };
    const Frame frames[] = {
        {true, false, 1, 0, true},   // pressed in this frame: went down
        {false, false, 1, 1, false}, // held
        {false, true, 0, 1, true},   // released: went up
        {false, false, 0, 0, false},
    };
    for (size_t n = 0; n < std::size(frames); ++n) {
        const Frame& f = frames[n];
        // The script changes before Update, which takes the new state over and turns the old
        // current state into the previous one.
        if (f.press)
            m_script.PressButton(MOUSE_LEFT);
        if (f.release)
            m_script.ReleaseButton(MOUSE_LEFT);
        ASSERT_TRUE(m_input->Update());
        const cInputState& mouse = m_input->m_states[INPUT_MOUSE];
        EXPECT_EQ(mouse.current[MOUSE_LEFT], f.current) << "frame " << n;
        EXPECT_EQ(mouse.previous[MOUSE_LEFT], f.previous) << "frame " << n;
        EXPECT_EQ(mouse.changed, f.changed) << "frame " << n;
        EXPECT_EQ(m_input->WentDown(INPUT_MOUSE, MOUSE_LEFT), f.current && !f.previous);
        EXPECT_EQ(m_input->WentUp(INPUT_MOUSE, MOUSE_LEFT), !f.current && f.previous);
    }
}

TEST_F(InputSystemTest, ModifiersFollowEitherKeyOfTheirPair) {
    const std::pair<uint8_t, int> keys[] = {
        {DIK_RETURN, MODIFIER_ENTER}, {DIK_NUMPADENTER, MODIFIER_ENTER}, {DIK_LMENU, MODIFIER_ALT},
        {DIK_RMENU, MODIFIER_ALT},    {DIK_LCONTROL, MODIFIER_CTRL},     {DIK_RCONTROL, MODIFIER_CTRL},
        {DIK_LSHIFT, MODIFIER_SHIFT}, {DIK_RSHIFT, MODIFIER_SHIFT},
    };
    for (const auto& [dik, modifier] : keys) {
        m_script.PressKey(dik);
        ASSERT_TRUE(m_input->Update());
        const cInputState& modifiers = m_input->m_states[INPUT_MODIFIERS];
        // Exactly one of the four modifier bytes may be set, so a key mapped to two modifiers or
        // to the wrong one fails here.
        for (int index = 0; index < 4; ++index)
            EXPECT_EQ(modifiers.current[index], index == modifier ? 1 : 0) << int(dik) << " byte " << index;
        EXPECT_EQ(modifiers.current[MODIFIER_ANY_KEY], 1);
        EXPECT_TRUE(modifiers.changed);
        EXPECT_TRUE(m_input->WentDown(INPUT_KEYBOARD, dik));
        // Releasing and polling again gives the next key a clean start; otherwise modifiers from
        // earlier pairs would still be set.
        m_script.ReleaseKey(dik);
        ASSERT_TRUE(m_input->Update());
        EXPECT_EQ(m_input->m_states[INPUT_MODIFIERS].current[MODIFIER_ANY_KEY], 0);
    }
}

TEST_F(InputSystemTest, SwappingShiftKeysInOneFrameIsNoModifierChange) {
    m_script.PressKey(DIK_RSHIFT);
    ASSERT_TRUE(m_input->Update());
    // Release and press fall between the same two polls. The shift byte is 1 in both frames, so
    // the modifiers count as unchanged, while two keyboard bytes differ and set the keyboard's
    // flag and m_any_change.
    m_script.ReleaseKey(DIK_RSHIFT);
    m_script.PressKey(DIK_LSHIFT);
    ASSERT_TRUE(m_input->Update());
    EXPECT_EQ(m_input->m_states[INPUT_MODIFIERS].current[MODIFIER_SHIFT], 1);
    EXPECT_FALSE(m_input->m_states[INPUT_MODIFIERS].changed);
    EXPECT_TRUE(m_input->m_states[INPUT_KEYBOARD].changed);
    EXPECT_TRUE(m_input->m_any_change);
}

TEST_F(InputSystemTest, KeyCode255IsOutsideTheKeyboardComparison) {
    m_script.PressKey(255);
    ASSERT_TRUE(m_input->Update());
    // The key is stored as 0x80 and counts for the any-key byte, yet the changed flag stays false.
    // Code that relies on changed alone will not notice this key.
    EXPECT_FALSE(m_input->m_states[INPUT_KEYBOARD].changed);
    EXPECT_EQ(m_input->m_states[INPUT_KEYBOARD].current[255], 0x80);
    EXPECT_EQ(m_input->m_states[INPUT_MODIFIERS].current[MODIFIER_ANY_KEY], 1);
}

TEST_F(InputSystemTest, LostPollLeavesEverythingReleased) {
    m_script.PressButton(MOUSE_LEFT);
    m_script.PressKey(DIK_A);
    ASSERT_TRUE(m_input->Update());
    ASSERT_TRUE(m_input->WentDown(INPUT_MOUSE, MOUSE_LEFT));

    // Losing the foreground makes the poll fail, and Update reports it by returning false.
    m_script.SetForeground(false);
    EXPECT_FALSE(m_input->Update());
    for (int slot : {INPUT_KEYBOARD, INPUT_MODIFIERS, INPUT_MOUSE}) {
        EXPECT_FALSE(m_input->m_states[slot].changed) << slot;
        for (int index = 0; index < 256; ++index) {
            ASSERT_FALSE(m_input->IsDown(slot, index)) << slot << " " << index;
            // IsDown and WentUp both being false means that the previous state is cleared as well.
            // Losing the foreground therefore produces no release event for keys that were held.
            ASSERT_FALSE(m_input->WentUp(slot, index)) << slot << " " << index;
        }
    }
    EXPECT_FALSE(m_input->m_any_change);

    // Back in the foreground: still held, seen once as a new press, then held.
    m_script.SetForeground(true);
    ASSERT_TRUE(m_input->Update());
    EXPECT_TRUE(m_input->WentDown(INPUT_MOUSE, MOUSE_LEFT));
    EXPECT_TRUE(m_input->WentDown(INPUT_KEYBOARD, DIK_A));
    ASSERT_TRUE(m_input->Update());
    EXPECT_FALSE(m_input->WentDown(INPUT_MOUSE, MOUSE_LEFT));
    EXPECT_TRUE(m_input->IsDown(INPUT_MOUSE, MOUSE_LEFT));
}

TEST_F(InputSystemTest, MovementAndCursorPosition) {
    // Movement is relative and belongs to one frame: the second Update, without new movement,
    // brings the axis back to 0. The cursor position is a separate, absolute value.
    m_script.MoveMouse(3, -4, 120);
    m_script.SetCursor(-5, 2000); // outside the client area: not clamped
    ASSERT_TRUE(m_input->Update());
    EXPECT_EQ(m_input->m_axes[INPUT_MOUSE][0], 3.0f);
    EXPECT_EQ(m_input->m_axes[INPUT_MOUSE][1], -4.0f);
    EXPECT_EQ(m_input->m_axes[INPUT_MOUSE][2], 120.0f);
    // No button was pressed, so movement alone is enough to mark the mouse as changed.
    EXPECT_TRUE(m_input->m_states[INPUT_MOUSE].changed);
    EXPECT_EQ(m_input->CursorX(), -5.0f);
    EXPECT_EQ(m_input->CursorY(), 2000.0f);
    ASSERT_TRUE(m_input->Update());
    EXPECT_EQ(m_input->m_axes[INPUT_MOUSE][0], 0.0f);
    EXPECT_FALSE(m_input->m_states[INPUT_MOUSE].changed);
}

// A key message's lParam: repeat count 1 and the scan code in bits 16 to 23 (bit 24 for extended keys).
constexpr uint32_t KeyMessage(uint8_t dik) {
    // The low seven bits are the scan code and bit 7 of the DIK value marks an extended key.
    // DIK_UP, 0xC8, becomes 0x01480001, while DIK_A, 0x1E, becomes 0x001E0001.
    return 1u | (static_cast<uint32_t>(dik & 0x7F) << 16) | ((dik & 0x80) ? 1u << 24 : 0u);
}

TEST_F(InputSystemTest, KeyToUnicodeFollowsLayoutAndState) {
    struct Case {
        const char* name;
        uint16_t layout;
        std::initializer_list<uint8_t> held;
        bool caps_lock;
        uint32_t lParam;
        uint16_t expected;
    };
    // Shift and Caps Lock cancel each other for letters, but Caps Lock leaves the digit row alone,
    // so Shift with 1 still gives '!'. Ctrl with C gives 3, the letter's place in the alphabet.
    // Keys without a character give 0. The last row has no scan code bits, and its value comes
    // back unchanged as the character.
    const Case cases[] = {
        {"a", 0x409, {}, false, KeyMessage(DIK_A), 'a'},
        {"shift a", 0x409, {DIK_LSHIFT}, false, KeyMessage(DIK_A), 'A'},
        {"caps a", 0x409, {}, true, KeyMessage(DIK_A), 'A'},
        {"caps shift a", 0x409, {DIK_RSHIFT}, true, KeyMessage(DIK_A), 'a'},
        {"shift 1", 0x409, {DIK_LSHIFT}, true, KeyMessage(DIK_1), '!'},
        {"space", 0x409, {}, false, KeyMessage(DIK_SPACE), ' '},
        {"arrow", 0x409, {}, false, KeyMessage(DIK_UP), 0},
        {"f1", 0x409, {}, false, KeyMessage(DIK_F1), 0},
        {"ctrl c", 0x409, {DIK_LCONTROL}, false, KeyMessage(DIK_C), 0x03},
        {"russian a key", 0x419, {}, false, KeyMessage(DIK_A), 0x0444},
        {"russian shift a key", 0x419, {DIK_LSHIFT}, false, KeyMessage(DIK_A), 0x0424},
        {"russian shift 3", 0x419, {DIK_LSHIFT}, false, KeyMessage(DIK_3), 0x2116},
        {"typed text unit", 0x409, {}, false, 0x0439, 0x0439},
    };
    // The Russian layout has to be loaded before the loop, because activating a layout that is not
    // loaded returns 0.
    ASSERT_NE(LoadKeyboardLayoutA("00000419", 0), 0u);
    for (const Case& c : cases) {
        ASSERT_NE(ActivateKeyboardLayout(c.layout, 0), 0u) << c.name;
        // No Update follows, so KeyToUnicode must see held keys as soon as the script changes.
        // They are released after the check, or the next case would inherit them.
        for (uint8_t dik : c.held)
            m_script.PressKey(dik);
        m_script.SetCapsLock(c.caps_lock);
        EXPECT_EQ(KeyToUnicode(c.lParam), c.expected) << c.name;
        for (uint8_t dik : c.held)
            m_script.ReleaseKey(dik);
    }
    // Unloads the layout again so that later tests find the initial one active and the Russian one
    // absent.
    EXPECT_TRUE(UnloadKeyboardLayout(0x04190419));
    EXPECT_EQ(GetKeyboardLayout(0), 0x04090409u);
}

// Num Lock gives the keypad its characters and Shift takes them away again. The gray Home key
// shares scan code 0x47 with keypad 7 and differs just in the extended bit, so ignoring that bit
// would type a 7 for Home.
TEST_F(InputSystemTest, KeyToUnicodeTypesTheKeypadWhileNumLockIsOn) {
    struct Case {
        const char* name;
        bool num_lock;
        bool shift;
        uint32_t lParam;
        uint16_t expected;
    } cases[] = {
        {"7", true, false, KeyMessage(DIK_NUMPAD7), '7'},
        {"0", true, false, KeyMessage(DIK_NUMPAD0), '0'},
        {"5", true, false, KeyMessage(DIK_NUMPAD5), '5'},
        {"3", true, false, KeyMessage(DIK_NUMPAD3), '3'},
        {"point", true, false, KeyMessage(DIK_DECIMAL), '.'},
        {"7 without num lock", false, false, KeyMessage(DIK_NUMPAD7), 0},
        {"shift 7", true, true, KeyMessage(DIK_NUMPAD7), 0},
        {"gray home", true, false, KeyMessage(DIK_HOME), 0},
        {"gray delete", true, false, KeyMessage(DIK_DELETE), 0},
        {"letter", true, false, KeyMessage(DIK_A), 'a'},
    };
    for (const Case& c : cases) {
        m_script.SetNumLock(c.num_lock);
        if (c.shift)
            m_script.PressKey(DIK_LSHIFT);
        EXPECT_EQ(KeyToUnicode(c.lParam), c.expected) << c.name;
        // Runs for each case, whether Shift was pressed or not, so Shift cannot carry over.
        m_script.ReleaseKey(DIK_LSHIFT);
    }
    m_script.SetNumLock(false);
}

TEST(KeyboardLayoutTest, ScanCodesMapToVirtualKeysAndBack) {
    const std::pair<UINT, UINT> keys[] = {
        {DIK_Q, 'Q'},        {DIK_P, 'P'},        {DIK_A, 'A'},
        {DIK_L, 'L'},        {DIK_Z, 'Z'},        {DIK_M, 'M'},
        {DIK_1, '1'},        {DIK_0, '0'},        {DIK_RETURN, VK_RETURN},
        {DIK_BACK, VK_BACK}, {DIK_F1, VK_F1},     {DIK_F12, VK_F12},
        {DIK_UP, VK_UP},     {DIK_NEXT, VK_NEXT}, {DIK_DELETE, VK_DELETE},
    };
    for (const auto& [scan, vk] : keys) {
        EXPECT_EQ(MapVirtualKeyA(scan, MAPVK_VSC_TO_VK), vk) << scan;
        // Compares seven bits because extended keys have bit 7 set in their DIK value: DIK_UP is
        // 0xC8, and 0x48 is the part that both sides share.
        EXPECT_EQ(MapVirtualKeyA(MapVirtualKeyA(scan, MAPVK_VSC_TO_VK), MAPVK_VK_TO_VSC) & 0x7F, scan & 0x7F) << scan;
    }
    // The scan code after left Shift is 0x2B, the backslash key on a US keyboard.
    EXPECT_EQ(MapVirtualKeyA(DIK_LSHIFT + 1, MAPVK_VSC_TO_VK), static_cast<UINT>(VK_OEM_5));
    EXPECT_EQ(MapVirtualKeyA('B', MAPVK_VK_TO_CHAR), static_cast<UINT>('B'));
}

TEST(KeyboardLayoutTest, OnlyLoadedLayoutsActivate) {
    // The steps below depend on each other and on this starting layout. A test that left another
    // layout active would fail here first.
    EXPECT_EQ(GetKeyboardLayout(0), 0x04090409u);
    EXPECT_EQ(ActivateKeyboardLayout(0x419, 0), 0u);   // not loaded yet
    EXPECT_EQ(LoadKeyboardLayoutA("00000407", 1), 0u); // no German table
    EXPECT_EQ(LoadKeyboardLayoutA("junk", 1), 0u);
    EXPECT_EQ(LoadKeyboardLayoutA("00000419", KLF_ACTIVATE), 0x04190419u);
    EXPECT_EQ(GetKeyboardLayout(0) >> 16, 0x419u);
    // The return value is the layout that was active before the call, not the new one. Both the
    // short identifier and the full handle in the next call are accepted.
    EXPECT_EQ(ActivateKeyboardLayout(0x409, 0), 0x04190419u);
    EXPECT_EQ(ActivateKeyboardLayout(0x04190419, 0), 0x04090409u);
    EXPECT_TRUE(UnloadKeyboardLayout(0x04190419));
    // The default layout cannot be unloaded, so one layout stays available.
    EXPECT_FALSE(UnloadKeyboardLayout(0x04090409));
    EXPECT_EQ(GetKeyboardLayout(0), 0x04090409u);
}

} // namespace
