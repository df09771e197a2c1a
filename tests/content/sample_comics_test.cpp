// The sample game's comics as the content target built them: the strip between the first two levels
// shows its panels and captions, plays for six seconds before its prompt, moves on by a third with each
// click before it, and closes on the click after it.
#include "game/Sources/journal/comicswindow.h"
#include "gui/include/guistatic.h"
#include "sample_game_fixture.h"

#include <gtest/gtest.h>

#include <string>

class SampleComicsTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        m_comics = new ComicsWindow("gui\\comics\\comics_1", true, nullptr, true); // owned by "user"
        ASSERT_NE(m_comics->m_form, nullptr);
        Render();
        m_comics->Show();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            At(512, 300, false);
    }
    void Click() {
        At(512, 300, true);
        At(512, 300, false);
    }
    ComicsWindow* m_comics = nullptr;
};

TEST_F(SampleComicsTest, ThePanelsAndCaptionsStandUntilThePrompt) {
    for (int i = 0; i < 3; ++i) {
        const std::string panel = "panel_" + std::to_string(i);
        GUIWindow* window = m_comics->FindChild(panel);
        ASSERT_NE(window, nullptr) << panel;
        EXPECT_NE(window->m_visual.m_main, nullptr) << panel;
        for (int line = 0; line < 2; ++line) {
            const std::string caption = "caption_" + std::to_string(i) + "_" + std::to_string(line);
            auto* text = dynamic_cast<GUIStatic*>(m_comics->FindChild(caption));
            ASSERT_NE(text, nullptr) << caption;
            EXPECT_NE(text->m_helper, nullptr) << caption;
        }
    }
    Frames(100); // five seconds of 0.05
    EXPECT_EQ(m_comics->m_state, FORM_STATE_WORKING);
    EXPECT_FALSE(m_comics->m_prompt_shown);
    Frames(30);
    EXPECT_TRUE(m_comics->m_prompt_shown);
}

TEST_F(SampleComicsTest, ThreeClicksBringThePromptAndTheNextCloses) {
    Frames(4);
    for (int click = 0; click < 2; ++click) {
        Click();
        EXPECT_FALSE(m_comics->m_prompt_shown) << click;
    }
    Click();
    Frames(2);
    ASSERT_TRUE(m_comics->m_prompt_shown);
    EXPECT_EQ(m_comics->m_state, FORM_STATE_WORKING);
    Click();
    Frames(2);
    EXPECT_EQ(m_comics->m_state, FORM_STATE_HIDDEN);
}
