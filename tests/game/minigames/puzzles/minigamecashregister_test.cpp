/*
 * Types numbers on a cash register form and compares the five-place display, the buzzes and the
 * result with what the keys should give. Load lays out the keys and places, Start makes the game
 * accept input, Type or ClickOn enters digits, and Run lets time pass, because a win is reported
 * only one second after the number is complete.
 */
#include "game/minigames/puzzles/minigamecashregister.h"

#include "engine/model/modelinstance.h"
#include "puzzle_fixture.h"

class MiniGameCashRegisterTest : public PuzzleTest {
protected:
    MiniGameCashRegister* Load(bool with_operators = true) {
        BeginForm("minigames\\location_5\\cash_register\\cash_register");
        for (int digit = 0; digit < 10; ++digit) {
            const float x = 100.0f + 60.0f * float(digit);
            Element("button", std::to_string(digit), Rectangle(x, 100, x + 50, 150));
        }
        const char* operators[] = {"plus", "number", "multiply", "divide", "minus"};
        // Without operators only the last one, minus, is left out: one absent key is enough to
        // keep the form from starting.
        for (int i = 0; i < (with_operators ? 5 : 4); ++i) {
            const float x = 100.0f + 60.0f * float(i);
            Element("button", operators[i], Rectangle(x, 200, x + 50, 250));
        }
        for (int place = 0; place < 5; ++place) {
            const float x = 400.0f - 40.0f * float(place);
            Element("window", "number_" + std::to_string(place), Rectangle(x, 500, x + 30, 540));
        }
        // Written before Create, so that the game finds its buzz sound when it loads.
        WriteFile("data/audio/game/fail01.wav", SilentWav());
        return static_cast<MiniGameCashRegister*>(Create("cashregister"));
    }
    void Type(const std::string& keys) {
        for (char key : keys)
            Press(std::string(1, key));
    }
    // The display's frames as characters, leftmost place first ("e", "r", "o" for frames 10 to 12).
    std::string Display() {
        std::string shown;
        // Place 0 is the rightmost digit, so counting down from 4 gives reading order. Frames 10,
        // 11, 11, 12, 11 read as "error"; a frame above 12 has no character here.
        for (int place = 4; place >= 0; --place) {
            const int frame =
                int(game->FindChild("number_" + std::to_string(place))->m_visual.m_main->m_shader.m_stage_time[0]);
            shown += frame < 10 ? char('0' + frame) : "ero"[frame - 10];
        }
        return shown;
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            At(0, 0, false);
    }
};

TEST_F(MiniGameCashRegisterTest, KeysAndTheirResult) {
    const struct {
        const char* keys;
        const char* display;
        const char* result; // a second and a half later
        int buzzes;
    } cases[] = {
        {"2813", "02813", "win", 0},       {"02813", "02813", "win", 0},   {"281", "00281", "wait", 0},
        {"12345", "12345", "wait", 0},     {"123456", "error", "wait", 1}, // "error" buzzes
        {"1234562813", "02813", "win", 1},                                 // the key after "error" starts anew
        {"28135", "02813", "win", 0},                                      // keys after the number are locked
        {"", "00000", "wait", 0},
    };
    // One game serves all rows, so Start must also clear the display: the last row expects zeros
    // right after a winning one.
    MiniGameCashRegister* register_game = Load();
    ASSERT_NE(register_game->m_wrong_sound, nullptr);
    for (const auto& c : cases) {
        Start();
        EXPECT_FALSE(host.exit_on) << "the register offers no skip";
        // The count of plays keeps growing from row to row, so only the difference belongs to this
        // one.
        const int before = SoundPlays(register_game->m_wrong_sound);
        Type(c.keys);
        EXPECT_EQ(Display(), c.display) << c.keys;
        EXPECT_EQ(SoundPlays(register_game->m_wrong_sound) - before, c.buzzes) << c.keys;
        // Even the right number still waits here; the 1.5 s that follow outlast the one-second
        // delay.
        EXPECT_EQ(game->GetResult(), "wait") << c.keys;
        Run(1.5f);
        EXPECT_EQ(game->GetResult(), c.result) << c.keys;
    }
}

TEST_F(MiniGameCashRegisterTest, KeysBeforeTheFirstWorkingFrameAreIgnored) {
    Load();
    // Show alone, without the Start of the other tests, leaves the form short of its first working
    // frame.
    game->Show();
    Type("2813");
    EXPECT_EQ(Display(), "00000");
}

TEST_F(MiniGameCashRegisterTest, TypedWithTheMouseItWinsOneSecondLater) {
    Load();
    Start();
    for (char key : std::string("2813"))
        ClickOn(std::string(1, key));
    EXPECT_EQ(Display(), "02813");
    // 0.9 s and then 0.2 s more enclose the one-second delay: still waiting at 0.9, won by 1.1.
    Run(0.9f);
    EXPECT_EQ(game->GetResult(), "wait");
    Run(0.2f);
    EXPECT_EQ(host.values["cashregister"], "win");
}

TEST_F(MiniGameCashRegisterTest, AFormWithoutAnOperatorKeyDoesNotStart) {
    Load(false);
    game->Show();
    EXPECT_EQ(game->GetResult(), "");
}
