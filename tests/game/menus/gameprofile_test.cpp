#include "engine/support/failing_renames.h"
#include "game/menus/gameprofile.h"

#include "engine/core/textconv.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profilesystem.h"
#include "game/menus/dialog_forms_fixture.h"
#include "game/menus/gameentername.h"
#include "game/menus/messagebox.h"
#include "gui/include/guieditbox.h"
#include "gui/include/guimenuitem.h"
#include "gui/sources/resources/scene_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The profile screen with three items named so that byte order differs from number order, and the
// dialogs it opens.
const std::string FORMS = R"(<list>
  <resource name="gui\windows\users_menu" type="form">
    <form>
      <menuitem name="frame_2"/><menuitem name="frame_10"/><menuitem name="frame_1"/>
      %SCROLL%
      <button name="new"/><button name="rename"/><button name="delete"/><button name="back_to_game"/>
    </form>
  </resource>)" + OK_DIALOG_FORM +
                          YES_NO_DIALOG_FORM + NAME_DIALOG_FORM + "\n</list>";

} // namespace

class GameProfileTest : public SceneTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        std::string forms = FORMS;
        forms.replace(forms.find("%SCROLL%"), 8, GetParam() ? R"(<scroll name="scroll"/>)" : "");
        WriteFile("data/gui/forms.resource", forms);
        m_manager->AddGroup("data");
        ProfileSystem::Instance()->Init(new GameProfileFormat(m_scratch.Program("user")));
    }
    ProfileList* List() const { return ProfileSystem::Instance()->GetProfileList(); }
    void Add(std::initializer_list<const char16_t*> names) {
        for (const char16_t* name : names)
            ASSERT_NE(List()->AddProfile(name), nullptr);
    }
    // The texts of the items in byte order of their names.
    std::vector<std::string> Shown(GameProfile* window) const {
        std::vector<std::string> texts;
        for (const char* name : {"frame_1", "frame_10", "frame_2"})
            texts.push_back(WideToUtf8(static_cast<GUIMenuItem*>(window->FindChild(name))->m_text));
        return texts;
    }
    std::u16string Current() const { return List()->m_current ? List()->m_current->m_name : u""; }
    // Types a name into the open name dialog and accepts it.
    void Enter(const std::string& name) {
        GameEnterName* dialog = GameEnterName::Existing();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->m_shown);
        static_cast<GUIEditBox*>(dialog->FindChild("edit_box_name"))->SetText(Utf8ToWide(name));
        Click(dialog, "ok_btn");
        Dismiss(dialog);
    }
    // Plays a closing dialog's disappearance to its end.
    static void Dismiss(GUIFormWindow* dialog) {
        if (dialog->m_shown)
            dialog->Hide();
        dialog->SetState(FORM_STATE_HIDDEN);
        dialog->ApplyVisibility(false);
    }
};

INSTANTIATE_TEST_SUITE_P(WithAndWithoutScroll, GameProfileTest, testing::Bool());

// Fewer profiles than items: the list starts at the first profile, and a click picks the profile shown.
TEST_P(GameProfileTest, AShortListStartsAtTheFirstProfileAndClicksPickWhatIsShown) {
    Add({u"Ann", u"Bob"});
    ASSERT_TRUE(List()->SetCurrentProfile(u"Bob"));
    auto* window = new GameProfile(nullptr);
    ASSERT_EQ(window->m_items.size(), 3u);
    EXPECT_EQ(window->m_items[1]->m_name, "frame_10");
    window->Show();
    EXPECT_EQ(Shown(window), (std::vector<std::string>{"Ann", "Bob", ""}));
    EXPECT_TRUE(static_cast<GUIMenuItem*>(window->FindChild("frame_10"))->m_selected);
    if (GetParam())
        EXPECT_FALSE(window->m_scroll->m_visible);
    else
        EXPECT_TRUE(window->m_new->m_enabled);
    Click(window, "frame_1");
    EXPECT_EQ(Current(), u"Ann");
    Click(window, "frame_2"); // empty: nothing
    EXPECT_EQ(Current(), u"Ann");
}

TEST_P(GameProfileTest, ALongListStartsAtTheCurrentProfileAsFarAsItCan) {
    if (!GetParam())
        GTEST_SKIP() << "without a scroll the list holds at most its items";
    Add({u"Ann", u"Bob", u"Cid", u"Dan", u"Eve"});
    ASSERT_TRUE(List()->SetCurrentProfile(u"Dan"));
    auto* window = new GameProfile(nullptr);
    window->Show();
    EXPECT_TRUE(window->m_scroll->m_visible);
    EXPECT_EQ(Shown(window), (std::vector<std::string>{"Cid", "Dan", "Eve"}));
    Click(window, "frame_1");
    EXPECT_EQ(Current(), u"Cid");
    ASSERT_TRUE(List()->SetCurrentProfile(u"Bob"));
    window->FillList();
    EXPECT_EQ(Shown(window), (std::vector<std::string>{"Bob", "Cid", "Dan"}));
}

TEST_P(GameProfileTest, CreateRenameAndDeleteDriveTheList) {
    Add({u"Ann"});
    ASSERT_TRUE(List()->SetCurrentProfile(u"Ann"));
    auto* window = new GameProfile(nullptr);
    window->Show();

    Click(window, "new");
    Enter("Zed");
    EXPECT_EQ(Current(), u"Zed");
    EXPECT_EQ(Shown(window), (std::vector<std::string>{"Ann", "Zed", ""}));

    // A name that is taken makes that profile current and shows the conflict box; no second profile.
    Click(window, "new");
    Enter("Ann");
    EXPECT_EQ(Current(), u"Ann");
    EXPECT_EQ(List()->m_profiles.size(), 2u);
    ASSERT_NE(OkMessageBox::Existing(), nullptr);
    EXPECT_TRUE(OkMessageBox::Existing()->m_shown);
    Dismiss(OkMessageBox::Existing());

    // Renaming to a taken name keeps both; to a free one moves the profile.
    Click(window, "rename");
    Enter("Zed");
    EXPECT_NE(List()->FindProfile(u"Ann"), nullptr);
    EXPECT_TRUE(OkMessageBox::Existing()->m_shown);
    Dismiss(OkMessageBox::Existing());
    Click(window, "rename");
    Enter("Amy");
    EXPECT_EQ(List()->FindProfile(u"Ann"), nullptr);
    EXPECT_EQ(Current(), u"Amy");
    EXPECT_EQ(Shown(window), (std::vector<std::string>{"Amy", "Zed", ""}));
    EXPECT_FALSE(OkMessageBox::Existing()->m_shown);

    // Deleting both: the names leave the list, and the last one asks for a new profile at once.
    for (int i = 0; i < 2; ++i) {
        Click(window, "delete");
        YesNoMessageBox* box = YesNoMessageBox::Existing();
        ASSERT_NE(box, nullptr);
        Click(box, "yes");
        Dismiss(box);
    }
    EXPECT_TRUE(List()->m_profiles.empty());
    EXPECT_EQ(Shown(window), (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(GameEnterName::Existing()->m_shown);
}

// A list that cannot be written refuses the first name with a box, and the name is asked for again once the
// box has gone, as long as the list is empty.
TEST_P(GameProfileTest, AFailedSaveOfTheFirstNameAsksForItAgain) {
    auto* window = new GameProfile(nullptr);
    window->Show();
    window->AskNewProfile();
    const std::string blocker = m_scratch.System("user/usersdata/profiles.pmf.tmp");
    FailingRenames().insert(blocker); // the list cannot be written
    testing::internal::CaptureStderr();
    Enter("Ann");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(List()->m_profiles.empty());
    OkMessageBox* box = OkMessageBox::Existing();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->m_shown);
    window->Update();
    EXPECT_FALSE(GameEnterName::Existing()->m_shown) << "the name dialog waits for the box";

    Dismiss(box);
    window->Update();
    EXPECT_TRUE(GameEnterName::Existing()->m_shown);
    FailingRenames().erase(blocker);
    Enter("Ann");
    EXPECT_EQ(Current(), u"Ann");
}
