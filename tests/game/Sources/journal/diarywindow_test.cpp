/*
 * Checks the journal window by what it shows and by what it asks of its host. Each test gets forms
 * and a comics file written to a scratch folder, and a fresh current profile whose progress the
 * test and the window share. A test sets that progress or passes card names to ShowPage, raises
 * click events, then reads the window's fields and the calls the fake host recorded. Found pages
 * have to be set before Show, which opens on the last of them.
 */
#include "game/Sources/journal/diarywindow.h"

#include "game/Sources/journal/diaryhost.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profilesystem.h"
#include "gui/include/guievents.h"
#include "gui/include/guiparticleeffect.h"
#include "gui/sources/resources/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

// Both ends of the range count: Windows("comics_", 1, 3) gives comics_1, comics_2 and comics_3.
std::string Windows(const std::string& prefix, int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i)
        text += "<window name=\"" + prefix + std::to_string(i) + "\"/>";
    return text;
}

// The ranges set limits the tests rely on: three comics windows, signs 0 to 4, and picture places
// 0 to 14. The raw string breaks off wherever a numbered run is inserted, so the tags before and
// after each Windows call have to fit together.
std::string Forms() {
    return R"(<list>
  <resource name="gui\diary\diary_back" type="form"><form>
    <button name="petition"/><button name="picture"/><button name="history03"/><button name="history"/>
    <button name="goals"/><button name="comics_arrow_left"/><button name="comics_view"/>
    <button name="comics_arrow_right"/><window name="history_back"/><window name="button_history"/>
    <window name="button_picture"/><window name="button_petition"/><window name="button_scheme"/>
    <window name="button_comics_view"/>
  </form></resource>
  <resource name="gui\diary\diary_comics" type="form"><form>)" +
           Windows("comics_", 1, 3) + R"(<window name="comics_text_00"/><window name="comics_text_01"/>
  </form></resource>
  <resource name="gui\diary\diary_petition" type="form"><form>
    <window name="petition_text_00"/><window name="petition_additional_text_00"/>
    <window name="petition_additional_text_08"/>)" +
           Windows("sign_", 0, 4) + R"(</form></resource>
  <resource name="gui\diary\diary_picture" type="form"><form>)" +
           Windows("picture_", 0, 14) + Windows("picture_stroke_", 0, 14) + Windows("picture_stroke_text_", 0, 14) +
           R"(</form></resource>
  <resource name="gui\diary\diary_scheme" type="form"><form><window name="scheme_text_00"/></form></resource>
  <resource name="gui\diary\diary_history" type="form"><form/></resource>
  <resource name="gui\diary\diary_goals" type="form"><form/></resource>
</list>)";
}

// One entry is added to stages per replay, so an empty list means no replay was asked for, which
// differs from a replay without comics.
struct FakeHost : DiaryHost {
    void PlayStage(const std::vector<std::string>& comics) override { stages.push_back(comics); }
    void ShowHintPhrase(const std::string& name) override { phrases.push_back(name); }
    void SetJournalNews() override { ++news; }
    std::vector<std::vector<std::string>> stages;
    std::vector<std::string> phrases;
    int news = 0;
};

// Raises the button's own event without the mouse, so a hidden button can be clicked too. The
// arrow tests need this to show that the index keeps its limits even when an arrow is out of
// sight.
void Click(GUIWindow* button) {
    button->RaiseEvent(button->m_events[GUI_EVENT_CLICK]);
}

} // namespace

class DiaryWindowTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        WriteFile("data/gui/diary.resource", Forms());
        // The comics attribute occurs twice in one page. Standard XML forbids that, so the replay
        // test relies on the project's parser keeping both values in order.
        WriteFile("data/game_data/journal_comics.xml", R"(<journal>
            <page name="comicpage1" comics="gui\comics\one"/><page name="comicpage3" comics="map_a" comics="gui\comics\c"/>
        </journal>)");
        m_manager->AddGroup("data");
        ProfileSystem::Instance()->Init(new GameProfileFormat(m_scratch.Program("user")));
        ProfileList* list = ProfileSystem::Instance()->GetProfileList();
        ASSERT_NE(list->AddProfile(u"Ann"), nullptr);
        ASSERT_TRUE(list->SetCurrentProfile(u"Ann"));
        // A current profile has to exist by now, since the diary loads from it and Progress
        // reaches through it.
        m_diary = new DiaryWindow(&m_host);
        m_diary->LoadFromProfile();
    }
    GameProgress& Progress() const { return GetCurrentPlayerProfile()->m_progress; }

    FakeHost m_host;
    DiaryWindow* m_diary = nullptr;
};

TEST_F(DiaryWindowTest, TheJournalOpensOnTheNewestComicsPageAndTheArrowsStayWithinTheFoundPages) {
    ASSERT_EQ(m_diary->m_comics_windows.size(), 3u);
    // The values are page numbers from 0 in the order they were found, and the index runs over
    // this list. Index 2 is therefore page 1, which is why the window at position 1 shows.
    Progress().m_comics_pages = {0, 2, 1};
    m_diary->Show();
    EXPECT_EQ(m_diary->m_comics_index, 2);
    EXPECT_TRUE(m_diary->m_comics_windows[1]->m_visible);
    EXPECT_TRUE(m_diary->m_comics_left->m_visible);
    EXPECT_FALSE(m_diary->m_comics_right->m_visible);
    EXPECT_TRUE(m_diary->m_comics_view->m_visible);
    Click(m_diary->m_comics_right);
    EXPECT_EQ(m_diary->m_comics_index, 2);
    // Three clicks from index 2 give 1, 0 and 0 again: the last one has no earlier page to go to.
    Click(m_diary->m_comics_left);
    Click(m_diary->m_comics_left);
    Click(m_diary->m_comics_left);
    EXPECT_EQ(m_diary->m_comics_index, 0);
    EXPECT_FALSE(m_diary->m_comics_left->m_visible);
    EXPECT_TRUE(m_diary->m_comics_right->m_visible);
    EXPECT_TRUE(m_diary->m_comics_windows[0]->m_visible);
    EXPECT_FALSE(m_diary->m_comics_windows[1]->m_visible);

    // The view button replays the shown page's comics, from the file's entry of its number.
    Click(m_diary->m_comics_right);
    // Index 1 holds page 2, which is comicpage3 in the file because names there count from 1.
    Click(m_diary->m_comics_view);
    ASSERT_EQ(m_host.stages.size(), 1u);
    EXPECT_EQ(m_host.stages[0], (std::vector<std::string>{"map_a", "gui\\comics\\c"}));
}

TEST_F(DiaryWindowTest, WithOneOrNoFoundPageOnlyTheViewButtonShowsAndNoPageReplaysNothing) {
    Progress().m_comics_pages = {0};
    m_diary->Show();
    EXPECT_FALSE(m_diary->m_comics_left->m_visible);
    EXPECT_FALSE(m_diary->m_comics_right->m_visible);
    EXPECT_TRUE(m_diary->m_comics_view->m_visible);

    Progress().m_comics_pages.clear();
    // The flag is cleared by hand, without Hide, so that the second Show meets a journal that
    // counts as closed.
    m_diary->m_shown = false;
    m_diary->Show();
    EXPECT_TRUE(m_diary->m_comics_view->m_visible);
    Click(m_diary->m_comics_view);
    Click(m_diary->m_comics_left);
    Click(m_diary->m_comics_right);
    EXPECT_TRUE(m_host.stages.empty());
    for (GUIWindow* comics : m_diary->m_comics_windows)
        EXPECT_FALSE(comics->m_visible);
}

TEST_F(DiaryWindowTest, ACompletedPictureOpensThePicturePageAndHoldsTheJournalOpenUntilItsEffectEnds) {
    // The card names picture 3, made of 2 pieces. This first piece is only news and leaves the
    // journal closed.
    m_diary->ShowPage("picture_3_2");
    EXPECT_EQ(m_host.news, 1);
    EXPECT_FALSE(m_diary->m_shown);
    // Picture 3 sits at place 2. Until it is complete, its stroke text stands there instead of the
    // picture.
    m_diary->RefreshPictures();
    GUIWindow* stroke_text = m_diary->m_picture_page->FindChild("picture_stroke_text_2");
    EXPECT_TRUE(stroke_text->m_visible);
    EXPECT_FALSE(m_diary->m_picture_page->FindChild("picture_2")->m_visible);

    m_diary->ShowPage("picture_3_2");
    EXPECT_TRUE(m_diary->m_shown);
    EXPECT_TRUE(m_diary->IsPictureFound("picture_3"));
    EXPECT_TRUE(m_diary->m_picture_page->m_shown);
    EXPECT_FALSE(m_diary->m_history_page->m_shown);
    EXPECT_TRUE(m_diary->m_picture_page->FindChild("picture_2")->m_visible);
    EXPECT_EQ(m_diary->m_fading_picture, m_diary->m_picture_page->FindChild("picture_2"));
    EXPECT_TRUE(m_diary->m_picture_tab->m_visible);

    // A hide asked for while the effect lives is kept, and done when the effect has ended.
    ASSERT_NE(m_diary->m_appear_effect, nullptr);
    m_diary->Hide();
    EXPECT_TRUE(m_diary->m_shown);
    m_diary->Update();
    EXPECT_EQ(m_diary->m_appear_effect, nullptr); // no particle template: ends at once
    EXPECT_FALSE(m_diary->m_shown);
    // The hint is searched for among all recorded phrases, so other phrases may come before or
    // after it.
    EXPECT_NE(std::find(m_host.phrases.begin(), m_host.phrases.end(), "picture_hint"), m_host.phrases.end());
}

TEST_F(DiaryWindowTest, PetitionAndSchemeCardsShowTheirTabsByStage) {
    m_diary->ShowPage("add_petition_6");
    EXPECT_FALSE(m_diary->m_petition_tab->m_visible);
    m_diary->ShowPage("add_petition_7");
    EXPECT_TRUE(m_diary->m_petition_tab->m_visible);
    for (int sign = 0; sign < 5; ++sign)
        EXPECT_TRUE(m_diary->m_petition_page->FindChild("sign_" + std::to_string(sign))->m_visible) << sign;
    // A lower stage after a higher one takes effect: signs up to the card's number stay and sign_2
    // goes.
    m_diary->ShowPage("add_petition_1");
    EXPECT_FALSE(m_diary->m_petition_page->FindChild("sign_2")->m_visible);
    EXPECT_TRUE(m_diary->m_petition_page->FindChild("sign_1")->m_visible);

    m_diary->ShowPage("add_scheme_2");
    EXPECT_TRUE(m_diary->m_scheme_tab->m_visible);
    // A card without a readable number puts the scheme back to none, yet still counts as news.
    // That makes five: three petition cards and two scheme cards.
    m_diary->ShowPage("add_scheme_x");
    EXPECT_FALSE(m_diary->m_scheme_tab->m_visible);
    EXPECT_EQ(m_host.news, 5);
}

TEST_F(DiaryWindowTest, APressOnTheBackgroundKeepsTheJournalAndAnyOtherClosesIt) {
    // While it appears the children take no input, so the background's hover stays as set here.
    m_diary->Show();
    ASSERT_EQ(m_diary->m_state, FORM_STATE_APPEAR);
    ASSERT_EQ(user->m_capture, m_diary);
    mouse.PressButton(MOUSE_LEFT);
    cInputSystem::Instance()->Update();
    GUIWindow* back = m_diary->FindChild("history_back");
    back->m_hover = true;
    EXPECT_TRUE(m_diary->ProcessInput(cVector3(), true));
    EXPECT_TRUE(m_diary->m_shown);
    back->m_hover = false;
    // The input system is not updated in between, so both calls see the same press and only the
    // hover differs. Both return true, so the result does not tell whether the journal closed.
    EXPECT_TRUE(m_diary->ProcessInput(cVector3(), true));
    EXPECT_FALSE(m_diary->m_shown);
    EXPECT_NE(user->m_capture, m_diary);
}
