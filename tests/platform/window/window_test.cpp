#include "platform/window/keys.h"
#include "platform/window/window.h"

#include "e2e/e2e_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstring>
#include <thread>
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
    EXPECT_EQ(messages[1].wParam, FALSE);
    EXPECT_EQ(messages[2].wParam, TRUE);
    EXPECT_EQ(messages[3].message, WM_WINDOWPOSCHANGING);
    EXPECT_EQ(messages[4].message, WM_SETCURSOR);
}

TEST(VirtualKeys, MapsTheKeysTheGuiReads) {
    struct Case {
        SDL_Keycode sdl;
        SDL_Scancode scancode;
        uint16_t vk;
    } cases[] = {{SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
                 {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
                 {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
                 {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
                 {SDLK_DELETE, SDL_SCANCODE_DELETE, VK_DELETE},
                 {SDLK_HOME, SDL_SCANCODE_HOME, VK_HOME},
                 {SDLK_z, SDL_SCANCODE_Z, 'Z'},
                 {SDLK_7, SDL_SCANCODE_7, '7'},
                 {SDLK_F12, SDL_SCANCODE_F12, VK_F12},
                 {SDLK_KP_5, SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5},
                 {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
                 {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromSdl(c.sdl, c.scancode), c.vk) << c.sdl;
}

// Every physical key gives its key-down, whatever the layout types on it.
TEST(VirtualKeys, LetterDigitAndFunctionKeysFollowTheirPosition) {
    struct Case {
        const char* name;
        SDL_Keycode sdl;
        SDL_Scancode scancode;
        uint16_t vk;
    } cases[] = {
        {"cyrillic ef on A", 0x0444, SDL_SCANCODE_A, 'A'},
        {"cyrillic ya on Z", 0x044F, SDL_SCANCODE_Z, 'Z'},
        {"azerty a on Q", SDLK_a, SDL_SCANCODE_Q, 'Q'},
        {"azerty ampersand on 1", SDLK_AMPERSAND, SDL_SCANCODE_1, '1'},
        {"azerty a grave on 0", 0x00E0, SDL_SCANCODE_0, '0'},
        {"cyrillic zhe on semicolon", 0x0436, SDL_SCANCODE_SEMICOLON, VK_OEM_1},
        {"102nd key", SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
        {"f13", SDLK_F13, SDL_SCANCODE_F13, VK_F13},
        {"f24", SDLK_F24, SDL_SCANCODE_F24, VK_F24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromSdl(c.sdl, c.scancode), c.vk) << c.name;
}

TEST_F(SdlMessageSourceTest, KeyOfAnotherScriptGivesItsKeyDown) {
    PushKey(0x0444, SDL_SCANCODE_A, KMOD_NONE);
    PushKey(SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, KMOD_NONE);
    const auto messages = Drain();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WM_KEYDOWN);
    EXPECT_EQ(messages[0].wParam, 'A');
    EXPECT_EQ(messages[1].wParam, VK_OEM_102);
    EXPECT_EQ((messages[1].lParam >> 16) & 0xFF, 0x56);
}

// Cyrillic typed on a real X display by a tool that binds each letter to a spare key code first, as a
// layout switch rebinds keys, with the character locale in UTF-8 as the language switch leaves it: the
// text arrives whole, and SDL's key handling reads nothing out of bounds (the sanitizer run checks that).
TEST(SdlX11Typing, CyrillicTypedThroughRemappedKeysArrivesWhole) {
    if (!e2e::Have("Xvfb") || !e2e::Have("xdotool"))
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    const e2e::XServer x;
    ASSERT_TRUE(x.m_ready);
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const std::string driver = getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "";
    const std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", x.m_display.c_str(), 1);
    ASSERT_TRUE(RegisterWindowClass("typing test", &IgnoreMessages, nullptr));
    HWND window = CreatePlatformWindow(0, "typing test", "cyrillic typing test", WS_POPUP, nullptr);
    ASSERT_NE(window, nullptr);
    SetWindowPos(window, nullptr, 0, 0, 200, 100, 0);
    ShowPlatformWindow(window, 1);
    // The language's locale comes after the window, as at the program's start.
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    cSdlMessageSource source;
    MSG message;
    while (source.Poll(message)) {
    }
    x.Tool("xdotool search --name 'cyrillic typing test' windowfocus --sync");

    // Typed fast, the tool rebinds a key code while SDL still handles the release of its last letter.
    const std::string text = "Съешь же ещё этих булок, Ёж — ß ø π ✓ 漢字";
    const std::u16string typed = u"Съешь же ещё этих булок, Ёж — ß ø π ✓ 漢字";
    // Polls while the tool types the text; with a count, until that many units are in or a while after the
    // tool has ended, else until the tool ends.
    const auto type = [&](const std::string& keys, int delay, size_t count) {
        std::u16string received;
        std::atomic<bool> done{false};
        std::thread typist([&] {
            x.Tool("xdotool type --delay " + std::to_string(delay) + " '" + keys + "'");
            done = true;
        });
        std::chrono::steady_clock::time_point end = std::chrono::steady_clock::time_point::max();
        while (std::chrono::steady_clock::now() < end && !(done && received.size() >= count)) {
            if (done && end == std::chrono::steady_clock::time_point::max())
                end = std::chrono::steady_clock::now() + std::chrono::seconds(count ? 10 : 0);
            MSG message;
            while (source.Poll(message))
                if (message.message == WM_CHAR)
                    received += static_cast<char16_t>(message.wParam);
            SDL_Delay(2);
        }
        typist.join();
        return received;
    };
    for (int round = 0; round < 3; ++round)
        type(text, 1, 0);
    while (source.Poll(message)) {
    }
    // Typed a letter at a time, each once the one before has come in, every letter arrives as itself. The
    // tool binds a spare key code for the letter and unbinds it when done; on a loaded machine it can unbind
    // it before the window has read the binding, and then the key brings nothing: such a letter is typed
    // again, but a letter that arrives wrong, in pieces or twice is wrong.
    std::u16string received;
    size_t first_unit = 0;
    for (size_t at = 0; at < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        const size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const size_t units = bytes == 4 ? 2 : 1;
        std::u16string letter;
        for (int attempt = 0; attempt < 3 && letter.empty(); ++attempt)
            letter = type(text.substr(at, bytes), 60, units);
        EXPECT_EQ(letter, typed.substr(first_unit, units)) << "the letter at byte " << at;
        received += letter;
        at += bytes;
        first_unit += units;
    }
    std::string shown;
    for (const char16_t unit : received)
        shown += std::to_string(unit) + " ";
    EXPECT_TRUE(received == typed) << received.size() << " of " << typed.size() << " units: " << shown;

    DestroyPlatformWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::setlocale(LC_CTYPE, locale.c_str());
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    setenv("DISPLAY", display.c_str(), 1);
}

} // namespace

namespace {

struct LetterboxCase {
    int area_width, area_height, width, height;
    LetterboxRect expected;
};

TEST(Letterbox, ThePictureKeepsItsProportionsCentredBetweenBars) {
    const LetterboxCase cases[] = {
        {1920, 1080, 1024, 768, {240, 0, 1440, 1080}}, // wide display: bars left and right
        {1280, 1024, 1024, 768, {0, 32, 1280, 960}},   // tall display: bars above and below
        {1024, 768, 1024, 768, {0, 0, 1024, 768}},     // the same size fills the area
        {2048, 1536, 1024, 768, {0, 0, 2048, 1536}},   // the same proportions fill it too
        {0, 0, 1024, 768, {0, 0, 0, 0}},               // no area
    };
    for (const LetterboxCase& c : cases) {
        const LetterboxRect rect = FitLetterbox(c.area_width, c.area_height, c.width, c.height);
        EXPECT_EQ(rect.x, c.expected.x) << c.area_width << "x" << c.area_height;
        EXPECT_EQ(rect.y, c.expected.y) << c.area_width << "x" << c.area_height;
        EXPECT_EQ(rect.width, c.expected.width) << c.area_width << "x" << c.area_height;
        EXPECT_EQ(rect.height, c.expected.height) << c.area_width << "x" << c.area_height;
    }
}

} // namespace
