/*
 * Drives the help popup in a small test scene whose form is written to scratch data, with a
 * current profile that stores the pending help text. Most tests go through Open, which shows the
 * popup, runs updates until it is working and then sets the pending text by hand. A press and
 * release far from the target follows, and the popup's shown flag, form state and input capture
 * are compared with what is left in the profile. Placement, text clearing and the restarted fade
 * are checked right after ShowText or Show, without waiting for the working state.
 */
#include "game/menus/helpwindow.h"

#include "engine/model/modelinstance.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profilesystem.h"
#include "gui/include/guistatic.h"
#include "gui/sources/resources/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

const char* const FORMS = R"(<list>
  <resource name="gui\game_panel\help_screen" type="form">
    <form>
      <static name="help_text_0"/><static name="help_text_1" link="true"/><static name="help_text_2" link="true"/>
      <static name="help_text_3" link="true"/><static name="help_text_4" link="true"/>
      <static name="help_text_5" link="true"/><static name="help_text_6" link="true"/>
      <window name="help_arrow_left"/><window name="help_arrow_right"/><window name="box"/>
    </form>
  </resource>
</list>)";

// A popup 300 wide.
constexpr float POPUP_WIDTH = 300.0f;

} // namespace

class HelpWindowTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        WriteFile("data/gui/forms.resource", FORMS);
        m_manager->AddGroup("data");
        ProfileSystem::Instance()->Init(new GameProfileFormat(m_scratch.Program("user")));
        ProfileList* list = ProfileSystem::Instance()->GetProfileList();
        // Open and the checks go through GetCurrentPlayerProfile(), so a profile has to exist and
        // be current before a popup is opened.
        ASSERT_NE(list->AddProfile(u"Ann"), nullptr);
        ASSERT_TRUE(list->SetCurrentProfile(u"Ann"));
        m_popup = new HelpWindow();
        // The box is set by hand because the expected positions depend on its width: beside a
        // target that starts at 900, the popup's x is 900 - 300 = 600.
        m_popup->m_box = BoundingBox::FromBounds(cVector3(0, 0, 0), cVector3(POPUP_WIDTH, 120, 0));
    }
    // A target whose world box spans x from left to right and y from 300 to 360.
    ModelInstance& Target(float left, float right) {
        // One fixture member serves as every target, so the pointer given to the popup stays valid
        // for the whole test, but each call overwrites the box of the previous one.
        m_target.m_bounds = BoundingBox::FromBounds(cVector3(left, 300, 0), cVector3(right, 360, 0));
        return m_target;
    }
    void Open(int placement) {
        m_popup->ShowText("hint", placement, &Target(100, 200));
        m_popup->Show();
        for (int i = 0; i < 3 && m_popup->m_state != FORM_STATE_WORKING; ++i)
            m_popup->Update();
        ASSERT_EQ(m_popup->m_state, FORM_STATE_WORKING);
        // Set after the popup is working, so a text that is empty later was cleared by closing it.
        GetCurrentPlayerProfile()->m_progress.m_help_text = "hint";
    }
    // x = 900 is to the right of the target (100 to 200) and of the popup, which then spans 200 to
    // 500.
    void ClickAway() {
        Frame(900, 700, true);
        Frame(900, 700, false);
    }

    HelpWindow* m_popup = nullptr;
    ModelInstance m_target{ModelHandle(), nullptr, 0};
};

TEST_F(HelpWindowTest, ThePopupStandsBesideItsTargetOnTheSideThatHasRoom) {
    struct Case {
        float left, right;
        bool right_arrow;
        float x;
    };
    const Case cases[] = {
        {100, 200, false, 200},              // room on the right: beside the box's right edge
        {600, 700, false, 700},              // centre 650 + 300 < 1024
        {700, 748, true, 700 - POPUP_WIDTH}, // centre 724 + 300 reaches 1024: on the left
        {900, 1000, true, 900 - POPUP_WIDTH},
    };
    // ShowText runs again on the same popup for each row, so the step from the second row to the
    // third also proves that the arrow shown before is hidden.
    for (const Case& c : cases) {
        m_popup->ShowText("hint", HELP_PLACEMENT_ANY_CLICK, &Target(c.left, c.right));
        EXPECT_EQ(m_popup->m_arrow, c.right_arrow ? m_popup->m_arrow_right : m_popup->m_arrow_left) << c.left;
        EXPECT_TRUE(m_popup->m_arrow->m_visible) << c.left;
        EXPECT_FALSE((c.right_arrow ? m_popup->m_arrow_left : m_popup->m_arrow_right)->m_visible) << c.left;
        EXPECT_FLOAT_EQ(m_popup->m_world.At(3, 0), c.x) << c.left;
        EXPECT_FLOAT_EQ(m_popup->m_world.At(3, 1), 360.0f) << c.left;
    }
}

TEST_F(HelpWindowTest, ANewTextLeavesNothingOfTheLongerOneAndReopeningFadesInAgain) {
    for (int line = 1; line < 7; ++line)
        m_popup->FindChild("help_text_" + std::to_string(line))->SetProperty("text", "rest");
    m_popup->ShowText("short", HELP_PLACEMENT_ANY_CLICK, &Target(100, 200));
    for (int line = 1; line < 7; ++line)
        EXPECT_TRUE(static_cast<GUIStatic*>(m_popup->FindChild("help_text_" + std::to_string(line)))->GetText().empty())
            << line;
    // Made opaque by hand, so the 0 below can only come from Show starting the fade again.
    m_popup->m_alpha = 1.0f;
    m_popup->Show();
    EXPECT_EQ(m_popup->m_alpha, 0.0f);
    EXPECT_EQ(m_popup->m_state, FORM_STATE_APPEAR);
}

TEST_F(HelpWindowTest, AnyClickClosesTheFirstPlacementAndClearsThePendingText) {
    Open(HELP_PLACEMENT_ANY_CLICK);
    ClickAway();
    EXPECT_FALSE(m_popup->m_shown);
    EXPECT_NE(m_popup->m_state, FORM_STATE_WORKING);
    EXPECT_EQ(m_popup->m_target, nullptr);
    EXPECT_TRUE(GetCurrentPlayerProfile()->m_progress.m_help_text.empty());
}

TEST_F(HelpWindowTest, OnlyTheOwnerClosesTheThirdPlacementAndAClickBesideTheTargetKeepsTheSecond) {
    for (int placement : {HELP_PLACEMENT_TARGET_CLICK, HELP_PLACEMENT_OWNER}) {
        Open(placement);
        ClickAway();
        EXPECT_TRUE(m_popup->m_shown) << placement;
        EXPECT_EQ(GetCurrentPlayerProfile()->m_progress.m_help_text, "hint") << placement;
        m_popup->Hide();
        // Ends the disappearance at once, so the next placement's Open starts from a hidden popup.
        m_popup->SetState(FORM_STATE_HIDDEN);
    }
}

// The i-spy pointers make the popup hold its own input; the click that closes it gives the input back.
TEST_F(HelpWindowTest, APopupHoldingItsOwnInputGivesItBackWhenAClickClosesIt) {
    Open(HELP_PLACEMENT_ANY_CLICK);
    GUIWindow::SetCapture(m_popup, m_popup);
    // Capture is a chain in which each window points to its own child: the root names the popup's
    // parent, not the popup, so both links must be null after the closing click.
    GUIWindow* root = m_popup->m_parent->m_parent;
    ASSERT_EQ(root->m_capture, m_popup->m_parent);
    ClickAway();
    EXPECT_FALSE(m_popup->m_shown);
    EXPECT_EQ(m_popup->m_parent->m_capture, nullptr);
    EXPECT_EQ(root->m_capture, nullptr);
}

// While it disappears the popup has no target: a click then is not taken for one on the target.
TEST_F(HelpWindowTest, AClickWhileThePopupDisappearsDoesNothing) {
    Open(HELP_PLACEMENT_TARGET_CLICK);
    m_popup->Hide();
    ASSERT_EQ(m_popup->m_state, FORM_STATE_DISAPPEAR);
    ClickAway();
    // The text is still pending: neither Hide nor the later click cleared it.
    EXPECT_EQ(GetCurrentPlayerProfile()->m_progress.m_help_text, "hint");
}
