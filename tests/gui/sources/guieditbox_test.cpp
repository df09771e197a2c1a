/*
 * Drives an edit box with scripted keys and checks the text it holds, the part of it that is
 * shown, the cursor and the change events. A script goes key by key through the application's key
 * record, each key getting a frame of its own, so the box is reached through the window tree as in
 * a running GUI. Tests that need several keys in one frame, or the answer of ProcessInput itself,
 * fill the record directly and clear it afterwards. The last test stands apart: it checks the
 * reordering of right-to-left text on plain strings, without a window.
 */
#include "gui/include/guieditbox.h"

#include "engine/core/timer.h"
#include "engine/core/timermanager.h"
#include "gui/include/guievents.h"
#include "gui/include/guistatic.h"
#include "widget_fixture.h"

namespace {

// Keys of a script: a letter or space is typed; the names below are virtual keys.
uint16_t KeyCode(const std::string& key) {
    // The angle brackets are part of each name, because Script passes them along with it.
    static const std::pair<const char*, uint16_t> keys[] = {
        {"<bs>", GUI_KEY_BACKSPACE}, {"<del>", GUI_KEY_DELETE},  {"<home>", GUI_KEY_HOME},  {"<end>", GUI_KEY_END},
        {"<left>", GUI_KEY_LEFT},    {"<right>", GUI_KEY_RIGHT}, {"<ins>", GUI_KEY_INSERT}, {"<f1>", 0x70},
    };
    for (const auto& [name, code] : keys)
        if (key == name)
            return code;
    // A name missing from the table becomes key 0 and does not fail the test, so a new key must be
    // added above before a script uses it.
    return 0;
}

class EditBoxTest : public WidgetTest {
protected:
    GUIEditBox* Make(const std::string& name = "edit", GUIWindow* parent = nullptr) {
        auto* box = new GUIEditBox(name, parent ? parent : user);
        box->m_local = cMatrix4::Translation(cVector3(100, 100, 0));
        return box;
    }
    // One frame with the key recorded by the application window.
    void Key(char16_t code, bool is_char) {
        // The order matters: the key has to be in the record when the frame offers input, and
        // clearing it afterwards keeps the next frame from taking it again.
        cApplication* application = cApplication::Instance();
        application->RecordKey(is_char, code);
        FrameAt(700, 700, false);
        application->ClearKeys();
    }
    // "ab<left><bs>": characters are typed, <names> are keys.
    void Script(const std::string& keys) {
        // In "ab<left>" the '<' is at 2 and the '>' at 7, so six characters are cut out as the
        // name and i moves to 7, from where the loop steps past the '>'. Each '<' needs its '>',
        // and a script therefore cannot type a '<' as text.
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == '<') {
                const size_t end = keys.find('>', i);
                Key(KeyCode(keys.substr(i, end - i + 1)), false);
                i = end;
            } else {
                Key(static_cast<char16_t>(keys[i]), true);
            }
        }
    }
};

TEST_F(EditBoxTest, EditingTable) {
    // Both cursor and first_shown are indices into the whole text, not into the shown part; shown
    // is the text handed to the inner static.
    struct Case {
        const char* what;
        int text_length;
        float text_width;
        const char* keys;
        const char* text;
        int cursor;
        int first_shown;
        const char* shown;
    };
    // The narrow rows rest on glyphs 5 wide. With a width of 30 and the cursor at 8, five glyphs
    // and the cursor's own 5 fill the field, so it starts at 3. Five lefts bring the cursor to 3,
    // the first shown; going back five stops at 0, and six glyphs fit. In a full field of 10 the
    // cursor rests on index 9, over the last character, which is why backspace there takes "j" and
    // not "i".
    const Case cases[] = {
        {"typing", 255, 300, "abc", "abc", 3, 0, "abc"},
        {"a space without a glyph is typed", 255, 300, "a b", "a b", 3, 0, "a b"},
        {"backspace removes the character before the cursor", 255, 300, "abc<left><bs>", "ac", 1, 0, "ac"},
        {"backspace at the start does nothing", 255, 300, "ab<home><bs>", "ab", 0, 0, "ab"},
        {"delete removes the character under the cursor", 255, 300, "abc<home><del>", "bc", 0, 0, "bc"},
        {"delete at the end does nothing", 255, 300, "abc<del>", "abc", 3, 0, "abc"},
        {"insert in the middle", 255, 300, "ac<left>b", "abc", 2, 0, "abc"},
        {"overwrite replaces", 255, 300, "abc<home><ins>xy", "xyc", 2, 0, "xyc"},
        {"overwrite appends at the end", 255, 300, "ab<ins>c", "abc", 3, 0, "abc"},
        {"right moves up to the end", 255, 300, "ab<home><right><right><right>", "ab", 2, 0, "ab"},
        {"other keys do nothing", 255, 300, "ab<f1>", "ab", 2, 0, "ab"},
        {"a full field stops on the last place", 10, 300, "abcdefghij", "abcdefghij", 9, 0, "abcdefghij"},
        {"a full field types nothing more", 10, 300, "abcdefghijk", "abcdefghij", 9, 0, "abcdefghij"},
        {"backspace on a full field removes the last", 10, 300, "abcdefghij<bs>", "abcdefghi", 9, 0, "abcdefghi"},
        {"the field scrolls to the cursor", 255, 30, "abcdefgh", "abcdefgh", 8, 3, "defgh"},
        {"left at the first shown scrolls back five", 255, 30, "abcdefgh<left><left><left><left><left>", "abcdefgh", 3,
         0, "abcdef"},
        {"home then end shows the end", 255, 30, "abcdefgh<home><end>", "abcdefgh", 8, 3, "defgh"},
        {"a field narrower than the cursor", 255, 2, "abc", "abc", 3, 3, ""},
        {"a length below one keeps the cursor at 0", 0, 300, "ab", "a", 0, 0, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GUIEditBox* box = Make();
        // The limits are set before the keys are played, as they decide where typing stops and
        // what scrolls.
        box->SetProperty("text_length", std::to_string(c.text_length));
        box->SetProperty("text_width", std::to_string(c.text_width));
        Script(c.keys);
        EXPECT_EQ(WideToUtf8(box->m_text), c.text);
        EXPECT_EQ(box->m_cursor, c.cursor);
        EXPECT_EQ(box->m_first_shown, c.first_shown);
        EXPECT_EQ(WideToUtf8(box->m_text_static->m_text), c.shown);
        // Input goes to the first enabled box, so one left over from this row would take the keys
        // of the next.
        delete box;
    }
}

TEST_F(EditBoxTest, EveryKeyOfAFrameIsTakenInOrder) {
    GUIEditBox* box = Make();
    EventLog log;
    box->SetEventHandler(GUI_EVENT_CHANGE, log.Handler());
    cApplication* application = cApplication::Instance();
    // Typed faster than the frame rate: five characters and a backspace between two frames.
    for (char16_t c : std::u16string(u"fastt"))
        application->RecordKey(true, c);
    application->RecordKey(false, GUI_KEY_BACKSPACE);
    application->RecordKey(true, u'!');
    FrameAt(700, 700, false);
    application->ClearKeys();
    EXPECT_EQ(WideToUtf8(box->m_text), "fast!");
    EXPECT_EQ(box->m_cursor, 5);
    // Seven keys were taken, yet the change is raised once for the frame; in the next test the
    // same kind of typing, spread over three frames, raises three.
    EXPECT_EQ(log.raised.size(), 1u);
    FrameAt(700, 700, false);
    EXPECT_EQ(WideToUtf8(box->m_text), "fast!") << "a frame without keys types nothing";
}

TEST_F(EditBoxTest, SoundsEventsAndTheFullField) {
    GUIEditBox* box = Make();
    EventLog log;
    box->SetEventHandler(GUI_EVENT_CHANGE, log.Handler());
    box->SetProperty("text_length", "3");
    // The plays are compared as a difference, so sounds counted before this point do not matter.
    const int plays = Plays("audio\\game\\text");
    Script("abc");
    EXPECT_EQ(Plays("audio\\game\\text") - plays, 3);
    EXPECT_EQ(log.raised.size(), 3u);
    Script("d<left><ins>");
    EXPECT_EQ(Plays("audio\\game\\text") - plays, 3) << "a full field, a move and a toggle are no edits";
    EXPECT_EQ(log.raised.size(), 3u);

    // Every key is taken, edited or not.
    cApplication::Instance()->RecordKey(true, 0x4E00); // no glyph
    // The script above left overwrite on and the cursor off the end, so the full field alone would
    // not keep this character out; the missing glyph does. The key still counts as taken.
    EXPECT_TRUE(box->ProcessInput(cVector3(), false));
    cApplication::Instance()->ClearKeys();
    EXPECT_FALSE(box->ProcessInput(cVector3(), false)) << "no key, nothing taken";
    EXPECT_EQ(WideToUtf8(box->m_text), "abc");

    box->SetProperty("text", "abc");
    EXPECT_EQ(log.raised.size(), 3u) << "the same text raises nothing";
    box->SetProperty("text", "xy");
    EXPECT_EQ(log.raised.size(), 4u);
    EXPECT_EQ(box->GetProperty("text"), "xy");
}

// The limit holds back typing, not text set as a property. With a limit of 3 the cursor lands on
// 2, the last place, although six characters are held. Overwriting there turns "c" into "x"
// without moving on, and backspace removes "b", the character before the cursor, since the text is
// longer than the limit and not exactly full.
TEST_F(EditBoxTest, TextLongerThanTheLimitIsKept) {
    GUIEditBox* box = Make();
    box->SetProperty("text_length", "3");
    box->SetProperty("text", "abcdef");
    EXPECT_EQ(WideToUtf8(box->m_text), "abcdef");
    EXPECT_EQ(box->m_cursor, 2);
    Script("x");
    EXPECT_EQ(WideToUtf8(box->m_text), "abcdef") << "insert does nothing";
    Script("<ins>x");
    EXPECT_EQ(WideToUtf8(box->m_text), "abxdef");
    EXPECT_EQ(box->m_cursor, 2);
    Script("<bs>");
    EXPECT_EQ(WideToUtf8(box->m_text), "axdef") << "not the last place of a full field";
    EXPECT_EQ(box->m_cursor, 1);
}

// Neither box is clicked or focused: the one created first under the form takes the key and the
// second sees nothing of it, until disabling the first lets keys through.
TEST_F(EditBoxTest, TheFirstEnabledBoxTakesTheKey) {
    auto* form = new GUIWindow("form", user);
    GUIEditBox* first = Make("first", form);
    GUIEditBox* second = Make("second", form);
    Script("a");
    EXPECT_EQ(WideToUtf8(first->m_text), "a");
    EXPECT_EQ(WideToUtf8(second->m_text), "");
    first->SetProperty("enable", "false");
    Script("b");
    EXPECT_EQ(WideToUtf8(first->m_text), "a");
    EXPECT_EQ(WideToUtf8(second->m_text), "b");
}

TEST_F(EditBoxTest, PlacementCursorAndProperties) {
    GUIEditBox* box = Make();
    EXPECT_EQ(box->m_text_static->m_name, "static");
    EXPECT_EQ(box->m_cursor_static->m_name, "cursor");
    EXPECT_EQ(WideToUtf8(box->m_cursor_static->m_text), "_");
    box->SetProperty("cursor_char", "|");
    EXPECT_EQ(WideToUtf8(box->m_cursor_static->m_text), "|");
    EXPECT_EQ(box->GetProperty("cursor_char"), "|");
    box->SetProperty("font_id", "3");
    EXPECT_EQ(box->m_cursor_static->m_font_id, 3);
    EXPECT_EQ(box->GetProperty("font_id"), "3");
    // The font goes back to 0 before anything is measured, because the cursor position expected
    // below depends on glyph widths.
    box->SetProperty("font_id", "0");
    box->SetProperty("text_offset", "4 6");
    box->SetProperty("font_color", "1 0 0 0.5");
    Script("abc<left>");
    Place();
    EXPECT_FLOAT_EQ(box->m_text_static->m_local.At(3, 0), 4.0f);
    EXPECT_FLOAT_EQ(box->m_text_static->m_local.At(3, 1), 6.0f);
    // The cursor stands at the text offset of 4 plus two glyphs of 5, which gives 14.
    EXPECT_FLOAT_EQ(box->m_cursor_static->m_local.At(3, 0), 4.0f + 10.0f) << "after two characters";
    EXPECT_FLOAT_EQ(box->m_cursor_static->m_visual.GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(box->m_cursor_static->m_visual.GetColor().g, 0.0f);

    // The blinking follows the main clock, so setting its seconds by hand picks the phase without
    // waiting.
    cTimer* main_clock = cTimerManager::Instance()->m_main_clock;
    ASSERT_NE(main_clock, nullptr);
    main_clock->SetSeconds(0.1f);
    Place();
    EXPECT_TRUE(box->m_cursor_static->m_effective_visible);
    main_clock->SetSeconds(0.5f);
    Place();
    EXPECT_FALSE(box->m_cursor_static->m_effective_visible);
    // At 0.5 the cursor is hidden even while enabled, which would prove nothing about disabling,
    // so the clock is moved on first.
    main_clock->SetSeconds(0.9f);
    box->SetEnabled(false);
    Place();
    EXPECT_FALSE(box->m_cursor_static->m_effective_visible) << "no cursor while disabled";
}

TEST(ReverseRightToLeftRuns, RunsInDisplayOrder) {
    struct Case {
        std::u16string text, shown;
    };
    // Runs come out in reverse order, and right-to-left runs are also reversed inside. Writing A
    // and B for the two right-to-left letters, "ab AB cd" splits into "ab ", "AB " and "cd": a
    // space stays with the run before it. The result is "cd", then " BA", then "ab ". Text with no
    // right-to-left letter is a single run and stays as it is.
    const Case cases[] = {
        {u"abc def", u"abc def"},
        {u"\u05D0\u05D1\u05D2", u"\u05D2\u05D1\u05D0"},
        {u"ab \u05D0\u05D1 cd", u"cd \u05D1\u05D0ab "},
        {u"  \u05D0\u05D1", u"\u05D1\u05D0  "},
        {u"\uFB1D\uFB40x", u"x\uFB40\uFB1D"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReverseRightToLeftRuns(c.text), c.shown) << WideToUtf8(c.text);
}

} // namespace
