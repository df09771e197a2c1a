/*
 * Pushes hand-made SDL events into SDL's queue and checks the Win32-style messages that
 * cSdlMessageSource::Poll hands back for them. The fixture opens a window for each test and
 * empties the queue before the test body runs, so a drain returns what the test itself pushed.
 * Tests push first, drain afterwards and compare by position, which makes the order of the
 * messages part of what is checked. A table test at the end checks the key mapping alone, without
 * a window.
 */
#include "platform/keys.h"
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

LRESULT IgnoreMessages(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

class SdlMessageSourceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterWindowClass("source test", &IgnoreMessages, nullptr));
        m_window = CreatePlatformWindow(0, "source test", "source test", WS_POPUP, nullptr);
        ASSERT_NE(m_window, nullptr);
        // Creating a window can queue events of its own. Left in the queue, they would shift the
        // counts and indexes the tests compare.
        MSG drained;
        while (m_source.Poll(drained)) {
        }
    }
    void TearDown() override { DestroyPlatformWindow(m_window); }

    std::vector<MSG> Drain() {
        std::vector<MSG> messages;
        MSG message;
        while (m_source.Poll(message))
            messages.push_back(message);
        return messages;
    }

    void PushKey(SDL_Keycode key, SDL_Scancode scancode, Uint16 mod) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }
    void PushWindowEvent(Uint8 kind, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.data1 = data1;
        event.window.data2 = data2;
        SDL_PushEvent(&event);
    }

    cSdlMessageSource m_source;
    HWND m_window = nullptr;
};

TEST_F(SdlMessageSourceTest, CloseRequestsBecomeTheCloseCommand) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    const auto messages = Drain();
    ASSERT_EQ(messages.size(), 2u);
    for (const MSG& message : messages) {
        EXPECT_EQ(message.message, WM_SYSCOMMAND);
        EXPECT_EQ(message.wParam, SC_CLOSE);
    }
}

TEST_F(SdlMessageSourceTest, KeysCarryVirtualKeysAndAlt) {
    PushKey(SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT);
    PushKey(SDLK_a, SDL_SCANCODE_A, KMOD_NONE);
    PushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE);
    const auto messages = Drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(messages[0].wParam, VK_F4);
    EXPECT_TRUE(messages[0].lParam & KF_ALT_DOWN);
    EXPECT_EQ(messages[1].message, WM_KEYDOWN);
    EXPECT_EQ(messages[1].wParam, 'A');
    // The scan code sits in bits 16 to 23 of lParam, hence the shift by 16 and the one-byte mask.
    EXPECT_EQ((messages[1].lParam >> 16) & 0xFF, 0x1E); // the keyboard scan code of A
    EXPECT_FALSE(messages[1].lParam & KF_ALT_DOWN);
    EXPECT_EQ(messages[2].wParam, VK_BACK);
}

TEST_F(SdlMessageSourceTest, TypedTextBecomesOneCharPerUtf16Unit) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "a\xD0\xB6\xF0\x9F\x98\x80"); // a, Cyrillic zhe, an emoji
    SDL_PushEvent(&text);
    const auto messages = Drain();
    std::vector<WPARAM> units;
    for (const MSG& message : messages) {
        EXPECT_EQ(message.message, WM_CHAR);
        units.push_back(message.wParam);
    }
    // Three characters give four messages. The bytes D0 B6 decode to U+0436, one unit. F0 9F 98 80
    // decodes to U+1F600, beyond 16 bits: less 0x10000 it is 0xF600, whose upper ten bits 0x3D
    // make 0xD83D and whose lower ten bits 0x200 make 0xDE00.
    EXPECT_EQ(units, (std::vector<WPARAM>{'a', 0x0436, 0xD83D, 0xDE00}));
}

TEST_F(SdlMessageSourceTest, FocusAndSizeChangesBecomeWindowMessages) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
    PushWindowEvent(SDL_WINDOWEVENT_ENTER);
    const auto messages = Drain();
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0].message, WM_ACTIVATEAPP);
    EXPECT_EQ(messages[0].wParam, FALSE);
    // Minimizing gives the same FALSE as losing the focus, so two FALSE messages arrive before the
    // TRUE of the regained focus.
    EXPECT_EQ(messages[1].wParam, FALSE);
    EXPECT_EQ(messages[2].wParam, TRUE);
    EXPECT_EQ(messages[3].message, WM_WINDOWPOSCHANGING);
    EXPECT_EQ(messages[4].message, WM_SETCURSOR);
}

TEST(VirtualKeys, MapsTheKeysTheGuiReads) {
    // Several SDL keys may share one virtual key: both Enter keys give VK_RETURN, and the left
    // Shift gives VK_SHIFT, which has no side. Letters map to their capital, so SDLK_z gives 'Z',
    // and an unknown key gives 0.
    struct Case {
        SDL_Keycode sdl;
        uint16_t vk;
    } cases[] = {{SDLK_RETURN, VK_RETURN},
                 {SDLK_KP_ENTER, VK_RETURN},
                 {SDLK_ESCAPE, VK_ESCAPE},
                 {SDLK_LEFT, VK_LEFT},
                 {SDLK_DELETE, VK_DELETE},
                 {SDLK_HOME, VK_HOME},
                 {SDLK_z, 'Z'},
                 {SDLK_7, '7'},
                 {SDLK_F12, VK_F12},
                 {SDLK_KP_5, VK_NUMPAD0 + 5},
                 {SDLK_LSHIFT, VK_SHIFT},
                 {SDLK_UNKNOWN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromSdl(c.sdl), c.vk) << c.sdl;
}

} // namespace
