/*
 * Tests a dial pad that collects digits in a text field and wins when they make up the set number.
 * Digits arrive in three ways: button presses through Dial, key messages through Keys, and mouse
 * clicks on the buttons. The result stays "wait" until the number is complete, and an empty result
 * means that the form refused to start. Sounds are checked by how often they were played.
 */
#include "game/minigames/puzzles/minigamephone.h"

#include "engine/core/log/config.h"
#include "gui/sources/application.h"
#include "platform/window/win32.h"
#include "puzzle_fixture.h"

#include <utility>
#include <vector>

class MiniGamePhoneTest : public PuzzleTest {
protected:
    // The buttons are 50 wide and start every 60 units, so a mouse click meets one digit only:
    // button 3 covers x 280 to 330.
    MiniGamePhone* Load(bool with_field = true) {
        BeginForm("minigames\\location_2\\phone");
        for (int digit = 0; digit < 10; ++digit) {
            const float x = 100.0f + 60.0f * float(digit);
            Element("button", std::to_string(digit), Rectangle(x, 100, x + 50, 150));
        }
        if (with_field)
            Element("window", "input_field");
        // The sound files have to exist before Create, because the tests count the plays of the
        // sounds the game holds.
        WriteFile("data/audio/game/fail01.wav", SilentWav());
        WriteFile("data/audio/game/button01.wav", SilentWav());
        return static_cast<MiniGamePhone*>(Create("phone"));
    }
    void Dial(const std::string& digits) {
        for (char digit : digits)
            Press(std::string(1, digit));
    }
    std::string Field() { return game->FindChild("input_field")->GetProperty("text"); }
    // One frame in which the window procedure delivered these key messages (character or key, code).
    void Keys(const std::vector<std::pair<bool, uint16_t>>& keys) {
        for (const auto& [is_char, code] : keys)
            cApplication::Instance()->RecordKey(is_char, code);
        At(0, 0, false);
        // Recorded keys are emptied by hand after the frame, so that the next frame does not dial
        // them again.
        cApplication::Instance()->ClearKeys();
    }
};

TEST_F(MiniGamePhoneTest, DigitKeysOfTheMainRowAndTheKeypadDial) {
    // The keypad's digit keys have consecutive codes from here, so PAD + 8 is its 8 and PAD + 10
    // the first code past its 9, which must not dial.
    constexpr uint16_t PAD = VK_NUMPAD0;
    // The flag in each pair is true for a typed character and false for a key code. Main row digit
    // keys have the codes of the characters '0' to '9', so {false, '8'} dials while {true, '8'}
    // does not.
    const struct {
        std::vector<std::pair<bool, uint16_t>> keys;
        const char* field;
        const char* result;
        int clicks;
    } cases[] = {
        {{{false, '8'}, {false, '1'}, {false, '2'}}, "812", "wait", 3},
        {{{false, PAD + 8}, {false, PAD + 1}, {false, PAD + 0}}, "810", "wait", 3},
        {{{false, '8'}, {false, PAD + 1}, {false, '2'}, {false, PAD + 0}, {false, '9'}, {false, '4'}, {false, '3'}},
         "8120943",
         "win",
         7},
        // Typed characters and other keys dial nothing: a digit key sends both a key and a character.
        {{{true, '8'}, {true, '1'}, {false, 'A'}, {false, VK_RETURN}, {false, PAD + 10}}, "0", "wait", 0},
    };
    auto* phone = Load();
    for (const auto& c : cases) {
        Start();
        // The play count runs on from case to case, so only the difference belongs to this one:
        // one key sound for each digit dialled.
        const int clicks = SoundPlays(phone->m_key_sound);
        Keys(c.keys);
        EXPECT_EQ(Field(), c.field) << c.field;
        EXPECT_EQ(game->GetResult(), c.result) << c.field;
        EXPECT_EQ(SoundPlays(phone->m_key_sound) - clicks, c.clicks) << c.field;
    }
}

// Keys are dropped in three states: during the input guard after Show, while the form is held, and
// after the win. Dropped keys are not kept for later, as the field still reads "0" before the
// winning keys come.
TEST_F(MiniGamePhoneTest, KeysBeforeTheGameWorksOrAfterItsWinDialNothing) {
    Load();
    game->Show();
    Keys({{false, '8'}}); // within the input guard
    EXPECT_EQ(Field(), "0");
    Start();
    host.speaking = true; // the hero speaks
    game->SetState(FORM_STATE_HELD);
    Keys({{false, '8'}});
    EXPECT_EQ(Field(), "0");
    host.speaking = false;
    game->SetState(FORM_STATE_WORKING);
    // All eight keys arrive in a single frame. The seventh wins, so the game has to stop dialling
    // in the middle of the frame's list.
    Keys({{false, '8'},
          {false, '1'},
          {false, '2'},
          {false, '0'},
          {false, '9'},
          {false, '4'},
          {false, '3'},
          {false, '5'}});
    EXPECT_EQ(game->GetResult(), "win");
    EXPECT_EQ(Field(), "8120943") << "the key after the win dials nothing";
}

TEST_F(MiniGamePhoneTest, DigitsAndTheirResult) {
    // The field starts at "0", which the first other digit replaces; that is why "08120943" takes
    // eight presses but holds seven digits and never buzzes. In "12345678120943" the first seven
    // digits buzz, the 8 starts anew, and 8120943 is complete at the fourteenth press.
    const struct {
        const char* digits;
        const char* result;
        const char* field;
        int buzzes;
    } cases[] = {
        {"8120943", "win", "8120943", 0},        // wins on the seventh key
        {"08120943", "win", "8120943", 0},       // a leading zero is dropped
        {"0", "wait", "0", 0},                   //
        {"1234567", "wait", "1234567", 1},       // seven wrong digits buzz
        {"12345678", "wait", "8", 1},            // the eighth key starts a new number
        {"123456789", "wait", "89", 1},          //
        {"12345678120943", "win", "8120943", 1}, // which can be the right one
        {"812094", "wait", "812094", 0},         //
    };
    MiniGamePhone* phone = Load();
    ASSERT_NE(phone->m_wrong_sound, nullptr);
    for (const auto& c : cases) {
        // Show is enough here, without Start: button presses dial at once, while key messages are
        // dropped until the guard has passed. It also resets the field and the result between
        // cases.
        game->Show();
        EXPECT_EQ(Field(), "0");
        EXPECT_FALSE(host.exit_on) << "the phone offers no skip";
        const int before = SoundPlays(phone->m_wrong_sound);
        Dial(c.digits);
        EXPECT_EQ(game->GetResult(), c.result) << c.digits;
        EXPECT_EQ(Field(), c.field) << c.digits;
        EXPECT_EQ(SoundPlays(phone->m_wrong_sound) - before, c.buzzes) << c.digits;
    }
}

// The setting replaces the built-in number and is not added to it: 8120943 no longer wins. It is
// set before Load, so it is there when the game is created.
TEST_F(MiniGamePhoneTest, TheNumberIsASetting) {
    cConfig::Instance()->Set("phone_number", "5551234");
    Load();
    game->Show();
    Dial("8120943");
    EXPECT_EQ(game->GetResult(), "wait");
    game->Show();
    Dial("5551234");
    EXPECT_EQ(game->GetResult(), "win");
}

// Real clicks need Start, which lets the input guard pass. This test also follows the win to the
// end, into the value the host stores for the form.
TEST_F(MiniGamePhoneTest, DialledWithTheMouseTheWinIsStored) {
    Load();
    Start();
    for (char digit : std::string("8120943"))
        ClickOn(std::string(1, digit));
    EXPECT_EQ(host.values["phone"], "win");
    EXPECT_TRUE(game->IsWon());
}

TEST_F(MiniGamePhoneTest, AFormWithoutNumberFieldDoesNotStart) {
    Load(false);
    game->Show();
    EXPECT_EQ(game->GetResult(), "");
    EXPECT_NE(game->m_state, FORM_STATE_APPEAR);
}
