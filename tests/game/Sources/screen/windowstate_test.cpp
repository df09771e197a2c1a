/*
 * Tests the state that ties a form window to the game's state switching. Entering the state shows
 * its window and leaving it hides the window. During an update the state looks at the window's
 * m_next_state and passes a request on to its owner, which is the game or a parent state. The
 * counting window records the Show and Hide calls that result.
 */
#include "game/Sources/screen/windowstate.h"

#include "game/Sources/screen/gamebase.h"
#include "gui/include/guiformwindow.h"
#include "gui/sources/resources/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

// A form window that counts its Show and Hide calls.
class CountingWindow : public GUIFormWindow {
public:
    using GUIFormWindow::GUIFormWindow;
    // Show is virtual, so calls made through a base class pointer are counted too, and forwarding
    // keeps the real window behaviour.
    void Show() override {
        ++shows;
        GUIFormWindow::Show();
    }
    void Hide() override {
        ++hides;
        GUIFormWindow::Hide();
    }
    int shows = 0;
    int hides = 0;
};

class TestGame : public cGameBase {};

} // namespace

class WindowStateTest : public SceneTest {
protected:
    CountingWindow* Window(const char* name) { return new CountingWindow(name, nullptr); }
};

TEST_F(WindowStateTest, WindowIsHiddenAtOnceAndShownWhileCurrent) {
    CountingWindow* window = Window("menu");
    ASSERT_TRUE(window->m_visible);
    TestGame game;
    cWindowState state(window, cGameStateOwner(&game));
    // Building the state clears both visibility flags without going through Hide, so the single
    // hide counted below comes from leaving the state.
    EXPECT_FALSE(window->m_visible);
    EXPECT_FALSE(window->m_effective_visible);
    EXPECT_TRUE(state.IsValid());
    EXPECT_FALSE(cWindowState(nullptr, cGameStateOwner(&game)).IsValid());

    game.SetState(&state);
    EXPECT_EQ(window->shows, 1);
    EXPECT_EQ(window->m_state, FORM_STATE_APPEAR);
    game.SetState(nullptr);
    EXPECT_EQ(window->hides, 1);
    EXPECT_EQ(window->m_state, FORM_STATE_DISAPPEAR);
}

TEST_F(WindowStateTest, WindowRequestSwitchesTheGameState) {
    CountingWindow* menu = Window("menu");
    CountingWindow* options = Window("options");
    TestGame game;
    cWindowState menu_state(menu, cGameStateOwner(&game));
    cWindowState options_state(options, cGameStateOwner(&game));
    game.SetState(&menu_state);
    game.Update(0.1f);
    EXPECT_EQ(game.m_state, &menu_state) << "nothing asked";

    menu->m_next_state = &options_state;
    game.Update(0.1f);
    EXPECT_EQ(game.m_state, &options_state);
    EXPECT_EQ(menu->hides, 1);
    EXPECT_EQ(options->shows, 1);

    // At this point menu was last asked to go to options. Showing it again must drop that request,
    // or its next update would switch straight back.
    options->m_next_state = &menu_state;
    game.Update(0.1f);
    EXPECT_EQ(game.m_state, &menu_state);
    EXPECT_EQ(menu->m_next_state, nullptr) << "Show clears the request";
    EXPECT_EQ(menu->shows, 2);
}

TEST_F(WindowStateTest, WindowRequestInAChildSwitchesTheParentsChild) {
    CountingWindow* screen = Window("screen");
    CountingWindow* popup = Window("popup");
    CountingWindow* other = Window("other");
    TestGame game;
    cWindowState parent(screen, cGameStateOwner(&game));
    cWindowState child(popup, cGameStateOwner(&parent));
    cWindowState next(other, cGameStateOwner(&parent));
    game.SetState(&parent);
    parent.SetChild(&child);
    popup->m_next_state = &next;
    // The update runs from the game through parent to child, which finds the popup's request. Its
    // owner is parent, so parent swaps its child while the game's state and the screen window stay
    // as they are.
    game.Update(0.1f);
    EXPECT_EQ(game.m_state, &parent);
    EXPECT_EQ(parent.m_child, &next);
    EXPECT_EQ(popup->hides, 1);
    EXPECT_EQ(other->shows, 1);
    EXPECT_EQ(screen->hides, 0);

    CountingWindow* fresh = Window("fresh");
    // A window handed over later is hidden at once, just like one given to the constructor.
    parent.SetWindow(fresh);
    EXPECT_EQ(parent.m_window, fresh);
    EXPECT_FALSE(fresh->m_visible);
}
