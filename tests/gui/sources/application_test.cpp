/*
 * Tests the application's main loop, its window procedure and the named lock that keeps a second
 * instance from starting. The fixture replaces the clock and the message source, so a test pushes
 * messages, clock ticks and idle moments, calls Run, and compares the passes recorded in g_passes
 * with the expected order. Other tests call WindowProc directly and look at the fields and handler
 * calls it leaves behind. The lock tests work without the fixture and point the runtime and data
 * folders at scratch paths to choose where a lock can be made.
 */
#include "gui/sources/application.h"

#include "engine/core/singleton.h"
#include "platform/system/manualclock.h"
#include "platform/system/namedmutex.h"
#include "platform/window/window.h"
#include "platform/window/window_script.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// What the frame passes saw, in order: "U<dt ms>" for an update, "R" for a render.
std::vector<std::string> g_passes;

bool RecordUpdate(float dt) {
    // Adding 0.5 before the cut to int rounds to the nearest millisecond, so a float just under 16
    // ms is still written as "U16".
    g_passes.push_back("U" + std::to_string(static_cast<int>(dt * 1000.0f + 0.5f)));
    // True keeps the loop going; a false result from the update pass sets m_quit.
    return true;
}
void RecordRender() {
    g_passes.push_back("R");
}

// The argument of each close request: 1 if m_quit was already set when the request came, otherwise
// 0.
std::vector<uintptr_t> g_close_calls;
void RecordClose(uintptr_t quit) {
    g_close_calls.push_back(quit);
}

int g_focus_calls = 0;
void RecordFocus(uintptr_t) {
    ++g_focus_calls;
}

class ApplicationTest : public testing::Test {
protected:
    // The order matters: the old singletons go first so that Instance returns a new application,
    // and the manual clock and the scripted messages are in place before Init and Run can use
    // them. The clock starts at 1000, the base for the tick values in the tests.
    void SetUp() override {
        DestroyAllSingletons();
        InitSingletonList();
        g_passes.clear();
        g_close_calls.clear();
        g_focus_calls = 0;
        UseManualTickClock(true, 1000);
        SetMessageSource(&m_script);
        m_app = cApplication::Instance();
        // Init takes a lock made from the application's name, so naming it after the test keeps
        // tests that run at the same time in separate processes from blocking each other.
        const std::string name =
            "Loop test " + std::string(testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(m_app->Init(name.c_str(), name.c_str(), cApplicationParams{}));
        m_app->SetFramePasses(&RecordUpdate, &RecordRender);
        m_app->m_close_handler.Reset(new cFunctionDelegate(&RecordClose));
    }
    void TearDown() override {
        // The source points at m_script, a member of this fixture, so it is taken away before the
        // fixture is destroyed.
        SetMessageSource(nullptr);
        UseManualTickClock(false);
        DestroyAllSingletons();
        InitSingletonList();
    }

    cScriptedMessageSource m_script;
    // Belongs to the singleton list, not to the fixture; the pointer is dead once TearDown has
    // destroyed the singletons.
    cApplication* m_app = nullptr;
};

// Each step is the difference of two unsigned 32-bit ticks, capped at 100 ms. From 0xFFFFFFF0 to
// 0x10 the subtraction wraps to 0x20, which is 32 ms; a signed or wider difference would come out
// negative.
TEST_F(ApplicationTest, FrameTimesFollowTheTickClock) {
    m_script.PushIdle(); // first frame: dt 0
    m_script.PushTick(1016);
    m_script.PushIdle(); // 16 ms
    m_script.PushTick(1516);
    m_script.PushIdle(); // a long gap is cut to 100 ms
    m_script.PushTick(0xFFFFFFF0u);
    m_script.PushIdle(); // clamped again
    m_script.PushTick(0x10);
    m_script.PushIdle(); // the counter wrapped: 32 ms
    m_app->Run();
    EXPECT_EQ(g_passes, (std::vector<std::string>{"U0", "R", "U16", "R", "U100", "R", "U100", "R", "U32", "R"}));
}

TEST_F(ApplicationTest, WaitingMessagesComeBeforeAnyFrame) {
    m_script.PushMessage(WM_KEYDOWN, 'A');
    m_script.PushMessage(WM_KEYDOWN, 'B');
    m_script.PushIdle();
    m_app->Run();
    // Both keys are handled before the single idle moment, so there is one frame, and m_key_char
    // keeps only the later key.
    EXPECT_EQ(g_passes, (std::vector<std::string>{"U0", "R"}));
    EXPECT_EQ(m_app->m_key_char, 'B');
    EXPECT_FALSE(m_app->m_key_pressed); // cleared after the frame
}

TEST_F(ApplicationTest, EveryKeyOfAFrameIsQueuedInOrder) {
    // The frame passes are plain function pointers, so the lambda below can capture nothing and
    // reaches these through statics. Statics outlive the test body, hence the clear and the new
    // assignment on each run.
    static std::vector<cKeyEvent> seen;
    static cApplication* app = nullptr;
    seen.clear();
    app = m_app;
    m_app->SetFramePasses(
        [](float dt) {
            // The queue is copied during the update because it is emptied again by the end of the
            // frame.
            seen.insert(seen.end(), app->m_keys.begin(), app->m_keys.end());
            return RecordUpdate(dt);
        },
        &RecordRender);
    m_script.PushMessage(WM_KEYDOWN, 'F');
    for (WPARAM c : {WPARAM{'f'}, WPARAM{'a'}, WPARAM{'s'}, WPARAM{'t'}})
        m_script.PushMessage(WM_CHAR, c);
    m_script.PushMessage(WM_KEYDOWN, VK_BACK);
    m_script.PushMessage(WM_CHAR, 8); // below a space: no character
    // Two frames, so that keys left over from the first would show up twice in seen.
    m_script.PushIdle(2);
    m_app->Run();
    // Seven messages give six entries: a key press is stored with is_char false, a character with
    // is_char true, and the character 8 is dropped.
    const std::vector<std::pair<bool, uint16_t>> expected = {{false, 'F'}, {true, 'f'}, {true, 'a'},
                                                             {true, 's'},  {true, 't'}, {false, VK_BACK}};
    ASSERT_EQ(seen.size(), expected.size()) << "the second frame has no keys";
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].is_char, expected[i].first) << i;
        EXPECT_EQ(seen[i].code, expected[i].second) << i;
    }
    EXPECT_TRUE(m_app->m_keys.empty());
    EXPECT_EQ(m_app->m_key_char, VK_BACK) << "the last key as before";
}

TEST_F(ApplicationTest, InactiveWindowRendersWithoutUpdating) {
    m_script.PushIdle();
    m_script.PushMessage(WM_ACTIVATEAPP, FALSE);
    m_script.PushIdle(); // a wait, then one render for the message that ends it
    m_script.PushMessage(WM_PAINT);
    m_script.PushIdle();
    m_script.PushTick(1500); // the pause is not counted frame by frame: the next frame gets the cap
    m_script.PushMessage(WM_ACTIVATEAPP, TRUE);
    m_script.PushIdle();
    m_app->Run();
    // The two renders without an update belong to the two waits. The clock then stands 500 ms
    // after the first frame, which the cap turns into U100.
    EXPECT_EQ(g_passes, (std::vector<std::string>{"U0", "R", "R", "R", "U100", "R"}));
    EXPECT_EQ(m_script.WaitCount(), 2);
}

TEST_F(ApplicationTest, LosingActivationCallsTheFocusHandler) {
    m_app->m_focus_handler.Reset(new cFunctionDelegate(&RecordFocus));
    // Set by hand so that the TRUE message below changes nothing; the handler is called only on
    // the step from active to inactive.
    m_app->m_active = true;
    m_app->WindowProc(m_app->m_hwnd, WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(g_focus_calls, 0);
    m_app->WindowProc(m_app->m_hwnd, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(g_focus_calls, 1);
    EXPECT_FALSE(m_app->m_active);
    m_app->WindowProc(m_app->m_hwnd, WM_ACTIVATEAPP, FALSE, 0); // already inactive
    EXPECT_EQ(g_focus_calls, 1);
}

TEST_F(ApplicationTest, CloseCommandAndAltF4GoToTheCloseHandler) {
    m_app->WindowProc(m_app->m_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Cleared so that the check after Alt+F4 speaks of that message alone.
    m_app->m_key_pressed = false;
    m_app->WindowProc(m_app->m_hwnd, WM_SYSKEYDOWN, VK_F4, KF_ALT_DOWN);
    EXPECT_FALSE(m_app->m_key_pressed); // Alt+F4 is not recorded as a key
    m_app->m_quit = true;
    m_app->WindowProc(m_app->m_hwnd, WM_SYSKEYDOWN, VK_F4, KF_ALT_DOWN);
    EXPECT_EQ(g_close_calls, (std::vector<uintptr_t>{0, 0, 1}));
    EXPECT_NE(MainPlatformWindow(), nullptr); // the window was not closed
}

TEST_F(ApplicationTest, ScreenSaverIsRefusedAndOtherAltKeysAreRecorded) {
    // Zero tells Windows that the command was handled, so the screen saver does not start.
    EXPECT_EQ(m_app->WindowProc(m_app->m_hwnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    m_app->WindowProc(m_app->m_hwnd, WM_SYSKEYDOWN, 'X', KF_ALT_DOWN);
    EXPECT_TRUE(m_app->m_key_pressed);
    EXPECT_EQ(m_app->m_key_char, 'X');
    EXPECT_TRUE(g_close_calls.empty());
}

TEST_F(ApplicationTest, CharactersBelowSpaceChangeNothing) {
    m_app->WindowProc(m_app->m_hwnd, WM_KEYDOWN, VK_BACK, 0);
    // Backspace, Enter and Escape arrive as characters too, after their key presses. If they were
    // recorded, they would overwrite the key code and turn m_key_is_char on.
    for (WPARAM c : {WPARAM{8}, WPARAM{13}, WPARAM{27}})
        m_app->WindowProc(m_app->m_hwnd, WM_CHAR, c, 0);
    EXPECT_FALSE(m_app->m_key_is_char);
    EXPECT_EQ(m_app->m_key_char, VK_BACK);

    m_app->WindowProc(m_app->m_hwnd, WM_CHAR, 0x0436, 0); // a Cyrillic letter
    EXPECT_TRUE(m_app->m_key_is_char);
    EXPECT_EQ(m_app->m_key_char, 0x0436);
}

TEST_F(ApplicationTest, QuitRequestEndsTheLoopAfterTheFrame) {
    static cApplication* app = nullptr;
    app = m_app;
    m_app->SetFramePasses(
        [](float dt) {
            // The request is made during the update, yet the frame is still rendered; the other
            // four idle moments bring no frame.
            app->m_quit = true;
            return RecordUpdate(dt);
        },
        &RecordRender);
    m_script.PushIdle(5);
    m_app->Run();
    EXPECT_EQ(g_passes, (std::vector<std::string>{"U0", "R"}));
}

TEST_F(ApplicationTest, UpdateReturningFalseSetsTheQuitRequest) {
    m_app->SetFramePasses([](float) { return false; }, &RecordRender);
    m_script.PushIdle(5);
    m_app->Run();
    EXPECT_TRUE(m_app->m_quit);
    // This update records nothing, so the lone "R" shows that the frame is rendered even after the
    // update has returned false.
    EXPECT_EQ(g_passes, (std::vector<std::string>{"R"}));
}

TEST_F(ApplicationTest, DirectCloseDestroysTheWindowAndEndsTheLoop) {
    m_script.PushMessage(WM_CLOSE);
    m_script.PushIdle(3);
    EXPECT_EQ(m_app->Run(), 0);
    // The close message is handled before the first idle moment, so no update or render takes
    // place.
    EXPECT_TRUE(g_passes.empty());
}

TEST_F(ApplicationTest, OutsideResizeIsTurnedBack) {
    ASSERT_TRUE(m_app->SetWindowMode(20, 30, 320, 200, false));
    // The fields after the window handles are x, y, cx, cy and flags. With flags 0 the message
    // asks for a new size, and the handler writes the stored rectangle over the request in place.
    WINDOWPOS pos{m_app->m_hwnd, nullptr, 0, 0, 500, 400, 0};
    m_app->WindowProc(m_app->m_hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    EXPECT_EQ(pos.x, 20);
    EXPECT_EQ(pos.y, 30);
    EXPECT_EQ(pos.cx, 320);
    EXPECT_EQ(pos.cy, 200);
    EXPECT_EQ(pos.flags, SWP_FRAMECHANGED);

    WINDOWPOS move_only{m_app->m_hwnd, nullptr, 5, 5, 999, 999, SWP_NOSIZE};
    m_app->WindowProc(m_app->m_hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&move_only));
    // With SWP_NOSIZE the size fields carry no request, and the handler leaves them as they were.
    EXPECT_EQ(move_only.cx, 999);
}

TEST_F(ApplicationTest, WindowAtTheEndOfTheCoordinateRangeDoesNotOverflow) {
    constexpr int32_t far = 2147483647 - 10;
    ASSERT_TRUE(m_app->SetWindowMode(far, -2147483647 - 1, 640, 480, false));
    EXPECT_EQ(m_app->m_window_rect.left, far);
    EXPECT_EQ(m_app->m_window_rect.top, -2147483647 - 1);
    // For the window rectangle right and bottom hold the width and height, not left + width. Here
    // left is 2147483637, and adding 640 to it would overflow a 32-bit int.
    EXPECT_EQ(m_app->m_window_rect.right, 640);
    EXPECT_EQ(m_app->m_window_rect.bottom, 480);
    EXPECT_EQ(m_app->m_client_rect.right, 640);
    EXPECT_EQ(m_app->m_client_rect.bottom, 480);
}

TEST_F(ApplicationTest, WindowedModeHasExactlyTheClientSize) {
    ASSERT_TRUE(m_app->SetWindowMode(10, 10, 640, 480, false));
    int width = 0;
    int height = 0;
    GetClientSize(m_app->m_hwnd, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(m_app->m_client_rect.right, 640);
    EXPECT_EQ(m_app->m_client_rect.bottom, 480);
    EXPECT_FALSE(m_app->m_fullscreen);

    ASSERT_TRUE(m_app->SetWindowMode(0, 0, 800, 600, true));
    EXPECT_TRUE(m_app->m_fullscreen);
    EXPECT_TRUE(IsFullscreen(m_app->m_hwnd));
    EXPECT_EQ(m_app->m_window_rect.right, 800);
    EXPECT_EQ(GetWindowStyle(m_app->m_hwnd), WS_POPUP);
}

TEST(NamedMutex, SecondHolderFindsItTaken) {
    // Starts as the opposite of the expected answer, so the check fails if the call does not write
    // it.
    bool exists = true;
    HANDLE first = CreateNamedMutex("Mutex testej_akymqwl", &exists);
    EXPECT_FALSE(exists);
    // A taken name still gives a handle, which has to be closed like the first; exists is what
    // tells the two cases apart.
    HANDLE second = CreateNamedMutex("Mutex testej_akymqwl", &exists);
    EXPECT_TRUE(exists);
    CloseNamedMutex(second);
    CloseNamedMutex(first);
    HANDLE again = CreateNamedMutex("Mutex testej_akymqwl", &exists);
    EXPECT_FALSE(exists); // released with its holder
    CloseNamedMutex(again);
}

// Points an environment variable elsewhere for the life of the object.
class ScopedEnv {
public:
    // Keeps the name pointer without copying it, so the name must outlive the object, as a string
    // literal does. The old value is copied, because the text from getenv may not survive the
    // setenv call.
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set before, and it is then removed, not
        // left as an empty string.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(NamedMutex, RuntimeFolderThatCannotHoldTheLockFallsBackToApplicationData) {
    // Declared before the ScopedEnv objects, so the variables are restored before the folder
    // object is destroyed.
    ScratchDir dir;
    dir.WriteFile("not-a-folder", "");
    dir.WriteFile("data/keep", "");
    // A path to an ordinary file: nothing can be created beneath it, which forces the fallback to
    // the data folder.
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.System("not-a-folder"));
    ScopedEnv data("XDG_DATA_HOME", dir.System("data"));
    bool exists = true;
    HANDLE first = CreateNamedMutex("Fallback testej_akymqwl", &exists);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(exists);
    EXPECT_TRUE(dir.Exists("data/Fallback testej_akymqwl.lock"));
    HANDLE second = CreateNamedMutex("Fallback testej_akymqwl", &exists);
    EXPECT_TRUE(exists);
    CloseNamedMutex(second);
    CloseNamedMutex(first);
}

// Two sessions of one user (another login, an ssh session) have runtime folders of their own but one
// folder of saves: the second finds the lock taken.
TEST(NamedMutex, SessionsWithTheirOwnRuntimeFoldersShareTheLock) {
    ScratchDir dir;
    dir.WriteFile("run1/keep", "");
    dir.WriteFile("run2/keep", "");
    dir.WriteFile("data/keep", "");
    ScopedEnv data("XDG_DATA_HOME", dir.System("data"));
    bool exists = true;
    HANDLE first = nullptr;
    {
        // Lives only for this block, while the lock taken inside it stays held, so the second
        // session starts with the first still running.
        ScopedEnv runtime("XDG_RUNTIME_DIR", dir.System("run1"));
        first = CreateNamedMutex("Session testej_akymqwl", &exists);
    }
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(exists);
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.System("run2"));
    HANDLE second = CreateNamedMutex("Session testej_akymqwl", &exists);
    EXPECT_TRUE(exists);
    EXPECT_TRUE(dir.Exists("data/Session testej_akymqwl.lock"));
    CloseNamedMutex(second);
    CloseNamedMutex(first);
}

TEST(NamedMutex, NoLockAnywhereFailsTheStartWithAnErrorEntry) {
    DestroyAllSingletons();
    InitSingletonList();
    ScratchDir dir;
    dir.WriteFile("not-a-folder", "");
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.System("not-a-folder"));
    // Lies beneath an ordinary file, so this folder cannot be created either and both places for
    // the lock fail.
    ScopedEnv data("XDG_DATA_HOME", dir.System("not-a-folder/data"));
    bool exists = true;
    EXPECT_EQ(CreateNamedMutex("Nowhere testej_akymqwl", &exists), INVALID_HANDLE_VALUE);
    // A failure is told apart from a taken name: the handle is invalid and exists is false.
    EXPECT_FALSE(exists);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(cApplication::Instance()->TakeInstanceMutex("Nowhere app"));
    EXPECT_FALSE(cApplication::Instance()->Init("Nowhere app", "Nowhere app", cApplicationParams{}));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Error: Could not take the single-instance lock for Nowhere app"), std::string::npos) << log;
    // The lock comes before the window, so a refused start leaves no window behind.
    EXPECT_EQ(cApplication::Instance()->m_hwnd, nullptr);
    DestroyAllSingletons();
    InitSingletonList();
}

TEST(NamedMutex, SecondApplicationInitFailsWithoutALogEntry) {
    DestroyAllSingletons();
    InitSingletonList();
    bool exists = false;
    // Builds the same name that Init derives from "Busy app", so Init meets a lock that is already
    // held.
    HANDLE held = CreateNamedMutex(std::string("Busy app") + APPLICATION_MUTEX_SUFFIX, &exists);
    ASSERT_FALSE(exists);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(cApplication::Instance()->Init("Busy app", "Busy app", cApplicationParams{}));
    // An instance that is already running is an ordinary case and ends the start silently, unlike
    // a lock that cannot be made at all.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(cApplication::Instance()->m_hwnd, nullptr);
    CloseNamedMutex(held);
    // Leaves a new singleton list for the tests that follow, since no fixture does it here.
    DestroyAllSingletons();
    InitSingletonList();
}

} // namespace
