/*
 * Tests a safe whose keys enter a number of up to six digits, which the enter key compares with
 * the combination. Load writes a small form to a resource file, creates the game through the
 * factory and shows it. Type raises the click events of the buttons directly, without mouse or
 * frames, and Display reads the digits back from six separate windows.
 */
#include "game/minigames/puzzles/minigamesafe.h"

#include "engine/core/log/config.h"
#include "game/minigames/minigamefactory.h"
#include "gui/include/guievents.h"
#include "gui/sources/resources/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

std::string SafeForm(bool with_enter) {
    std::string form = R"(<list><resource name="minigames\location_4\safe" type="form"><form>)";
    for (int i = 0; i < 10; ++i)
        form += "<button name=\"safe_" + std::to_string(i) + "\"/>";
    for (int i = 0; i < 6; ++i)
        form += "<window name=\"safe_display_" + std::to_string(i) + "\"/>";
    if (with_enter)
        form += R"(<button name="safe_enter"/>)";
    form += R"(<button name="safe_c"/></form></resource></list>)";
    return form;
}

} // namespace

class MiniGameSafeTest : public SceneTest {
protected:
    void Load(bool with_enter = true) {
        WriteFile("data/minigames/safe.resource", SafeForm(with_enter));
        m_manager->AddGroup("data");
        safe = static_cast<MiniGameSafe*>(CreateMiniGame("safe", user)); // owned by "user"
        safe->Show();
    }
    // Presses keys: digits, "c" for clear, "e" for enter.
    void Type(const std::string& keys) {
        for (char key : keys) {
            const std::string name = key == 'c' ? "safe_c" : key == 'e' ? "safe_enter" : std::string("safe_") + key;
            GUIWindow* button = safe->FindChild(name);
            button->RaiseEvent(button->m_events[GUI_EVENT_CLICK]);
        }
    }
    std::string Display() {
        std::string shown;
        // Window 0 holds the last digit, so reading runs from 5 down to 0. For 6038 windows 5 and
        // 4 are empty, and 3 to 0 give the four digits.
        for (int i = 5; i >= 0; --i)
            shown += safe->FindChild("safe_display_" + std::to_string(i))->GetProperty("text");
        return shown;
    }
    MiniGameSafe* safe = nullptr;
};

// A leading zero does not count, a seventh digit is ignored, and a wrong entry stays on display
// with the result at "wait". In "1111ec6038e" the clear key makes room for a second try, which
// wins.
TEST_F(MiniGameSafeTest, KeysAndTheirResult) {
    const struct {
        const char* keys;
        const char* result;
        const char* display;
    } cases[] = {
        {"6038e", "win", "6038"},      {"06038e", "win", "6038"},      {"60381e", "wait", "60381"},
        {"1234567", "wait", "123456"}, {"1111ec6038e", "win", "6038"}, {"", "wait", "0"},
    };
    Load();
    for (const auto& c : cases) {
        safe->Show();
        EXPECT_EQ(Display(), "0");
        Type(c.keys);
        EXPECT_EQ(safe->GetResult(), c.result) << c.keys;
        EXPECT_EQ(Display(), c.display) << c.keys;
    }
}

TEST_F(MiniGameSafeTest, ClearShowsZero) {
    Load();
    Type("42c");
    EXPECT_EQ(Display(), "0");
    // After 42 this window held the 4; clearing has to empty it, or the display would read "40".
    EXPECT_EQ(safe->FindChild("safe_display_1")->GetProperty("text"), "");
}

TEST_F(MiniGameSafeTest, AFormWithoutEnterKeyDoesNotStart) {
    Load(false);
    EXPECT_EQ(safe->GetResult(), "");
    EXPECT_NE(safe->m_state, FORM_STATE_APPEAR);
}

// The combination is a setting; a value that is not a number of at most six digits keeps the built-in one.
TEST_F(MiniGameSafeTest, TheCombinationIsASetting) {
    // One valid setting and three refused ones: a letter among the digits, seven digits, and bytes
    // outside ASCII. With those the built-in 6038 still opens the safe.
    const struct {
        const char* setting;
        const char* winning;
    } cases[] = {{"271828", "271828e"}, {"12a4", "6038e"}, {"1234567", "6038e"}, {"\xd0\x9f", "6038e"}};
    for (const auto& c : cases) {
        // Set before Load, because each case creates a new game that has to find the setting in
        // place.
        cConfig::Instance()->Set("safe_combination", c.setting);
        Load();
        Type(c.winning);
        EXPECT_EQ(safe->GetResult(), "win") << c.setting;
    }
}
