/*
 * Drives the hint window through whole dialogs, using simulated mouse frames and two small forms
 * written as test content. Starting a dialog makes it the hint window's current one and shows its
 * first phrase in the window of that phrase's type. Each later click moves the counter on, and the
 * click after the last phrase clears the result from "wait" to an empty string and detaches the
 * dialog.
 */
#include "game/Sources/hints/hintwindow.h"

#include "game/Sources/hints/hintdialog.h"
#include "gui/include/guiformwindow.h"
#include "gui/include/guistatic.h"
#include "gui/sources/resources/scene_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two speakers share the hero's form at different places; the narrator's form has its own window.
const char* const HINT_TYPES = R"(<types>
  <type name="hero" text_length="20" position="100 50" resource="gui\hint\hero"/>
  <type name="twin" text_length="20" position="400 60" resource="gui\hint\hero"/>
  <type name="narrator" text_length="30" resource="gui\hint\narrator"/>
</types>)";

const char* const HINT_FORMS = R"(<list>
  <resource name="gui\hint\hero" type="form">
    <form><static name="string_0"/><static name="string_1" link="true"/></form>
  </resource>
  <resource name="gui\hint\narrator" type="form">
    <form><static name="string_0"/></form>
  </resource>
</list>)";

} // namespace

class HintWindowTest : public SceneTest {
protected:
    // The order matters: the content is written before AddGroup reads the group, and "hint_window"
    // is registered before the first use of HintWindow in the test.
    void SetUp() override {
        SceneTest::SetUp();
        WriteFile("data/levels/text/hint_types.xml", HINT_TYPES);
        WriteFile("data/gui/hint.resource", HINT_FORMS);
        m_manager->AddGroup("data");
        GUIWindow* user = GUIWindowManager::Instance()->GetWindow("user");
        GUIWindowManager::Instance()->RegisterWindow("hint_window", new GUIWindow("hint_window", user));
        hints = HintWindow::Instance();
    }
    // A press and a release of the left button, each a frame of the GUI and the hint window.
    void ClickThrough() {
        // The release frame leaves the button up, so the next call begins with a new press and one
        // call advances one phrase at most.
        for (bool button : {true, false}) {
            Frame(500, 400, button);
            hints->Update();
        }
    }
    // Reads by type name, so "hero" and "twin" give the text of the same window; a type absent
    // from the map throws.
    std::string Line(const std::string& type, int index) const {
        GUIFormWindow* window = hints->m_windows.at(type);
        return window->FindChild("string_" + std::to_string(index))->GetProperty("text");
    }
    HintWindow* hints = nullptr;
};

// Three types give three map entries but only two windows, so the position has to be applied with
// each phrase: x goes from 100 for "hero" to 400 for "twin".
TEST_F(HintWindowTest, TypesSharingAFormShareOneWindowPlacedByThePhrase) {
    ASSERT_EQ(hints->m_windows.size(), 3u);
    EXPECT_EQ(hints->m_windows_by_resource.size(), 2u);
    EXPECT_EQ(hints->m_windows.at("hero"), hints->m_windows.at("twin"));
    EXPECT_EQ(hints->m_positions.at("narrator").x, 400.0f); // the place of the element before it
    EXPECT_EQ(hints->m_positions.at("narrator").y, 60.0f);

    HintDialog dialog({Phrase{"hero", u"Look."}, Phrase{"twin", u"There."}});
    dialog.Start();
    GUIFormWindow* window = hints->m_windows.at("hero");
    EXPECT_EQ(window->m_world.m[12], 100.0f);
    EXPECT_TRUE(window->m_shown);
    // Uses up the starting frame, in which a click would be ignored, so that the following click
    // counts.
    hints->Update();
    ClickThrough();
    EXPECT_EQ(dialog.GetCounter(), 1);
    EXPECT_EQ(window->m_world.m[12], 400.0f);
    EXPECT_EQ(Line("hero", 0), "There.");
}

TEST_F(HintWindowTest, EachClickAdvancesOnePhraseAndTheLastEndsTheDialog) {
    HintDialog dialog({Phrase{"hero", u"One."}, Phrase{"narrator", u"Two."}});
    dialog.Start();
    EXPECT_EQ(dialog.GetResult(), "wait");
    EXPECT_EQ(hints->m_dialog, &dialog);
    // The frame that started the dialog ignores a click.
    Frame(500, 400, true);
    hints->Update();
    EXPECT_EQ(dialog.GetCounter(), 0);
    Frame(500, 400, false);
    hints->Update();
    ClickThrough();
    EXPECT_EQ(dialog.GetCounter(), 1);
    EXPECT_EQ(Line("narrator", 0), "Two.");
    EXPECT_FALSE(hints->m_windows.at("hero")->m_shown);
    ClickThrough();
    EXPECT_EQ(dialog.GetResult(), "");
    EXPECT_EQ(hints->m_dialog, nullptr);
    EXPECT_FALSE(hints->m_windows.at("narrator")->m_shown);
    // The end of the dialog also empties the text lines, including those of the window hidden
    // earlier.
    EXPECT_EQ(Line("narrator", 0), "");
    EXPECT_EQ(Line("hero", 1), "");
}

TEST_F(HintWindowTest, AClickIntoAnotherModalWindowDoesNotAdvance) {
    HintDialog dialog({Phrase{"hero", u"One."}});
    dialog.Start();
    hints->Update();
    GUIWindow* other = new GUIWindow("modal", user);
    // The capture runs from the root to the other window, which then holds it itself; once that
    // last link is cleared, the same click ends the dialog.
    GUIWindow::SetCapture(root, other);
    GUIWindow::SetCapture(other, other);
    ClickThrough();
    EXPECT_EQ(dialog.GetResult(), "wait");
    GUIWindow::SetCapture(other, nullptr);
    ClickThrough();
    EXPECT_EQ(dialog.GetResult(), "");
}

TEST_F(HintWindowTest, ADialogWithoutPhrasesEndsAtOnceAndUnknownTypesStillAdvance) {
    HintDialog empty({});
    empty.Start();
    EXPECT_EQ(empty.GetResult(), "");
    EXPECT_EQ(hints->m_dialog, nullptr);

    // No type is called "ghost", so the phrase has no window of its own, yet the dialog still
    // waits for its click.
    HintDialog stranger({Phrase{"ghost", u"Boo."}});
    stranger.Start();
    EXPECT_EQ(hints->m_dialog, &stranger);
    hints->Update();
    ClickThrough();
    EXPECT_EQ(stranger.GetResult(), "");
}
