// The longest names the name dialog takes, in wide and narrow letters of both alphabets, drawn with the
// sample's forms and fonts: in the rows of the players screen (in the row's font and, for the current
// player, its larger font), in the main menu's greeting, in the question that deletes a player and in the
// rename dialog's field, every text's extent stays inside its window's box and the screen, and a cut name
// keeps its start and ends in an ellipsis.
#include "engine/core/textconv.h"
#include "engine/model/modelinstance.h"
#include "game/Sources/profile/profileformat.h"
#include "game/Sources/profile/profilelist.h"
#include "game/Sources/profile/profilesystem.h"
#include "game/Sources/screen/windowstate.h"
#include "game/menus/dialogtexts.h"
#include "game/menus/gameentername.h"
#include "game/menus/gamemainmenu.h"
#include "game/menus/gameprofile.h"
#include "game/menus/messagebox.h"
#include "gui/include/guieditbox.h"
#include "gui/include/guimenuitem.h"
#include "gui/include/guistatic.h"
#include "gui/include/guitextresource.h"
#include "gui/include/guitexttable.h"
#include "sample_game_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The sample's longest names: GAME_NAME_MAX_LENGTH letters, wide and narrow, Latin and Cyrillic, one
// word and several.
std::vector<std::u16string> LongNames() {
    std::u16string words;
    while (words.size() + 4 <= GAME_NAME_MAX_LENGTH)
        words += u"ЖЮЩ ";
    words += std::u16string(GAME_NAME_MAX_LENGTH - words.size(), u'Ш');
    return {std::u16string(GAME_NAME_MAX_LENGTH, u'W'), std::u16string(GAME_NAME_MAX_LENGTH, u'Ш'),
            std::u16string(GAME_NAME_MAX_LENGTH, u'i'), words};
}

struct Extent {
    float left, right, bottom, top;
};
Extent WorldExtent(const ModelInstance* instance) {
    const BoundingBox& box = instance->m_bounds;
    return {box.m_world_min.x, box.m_world_max.x, box.m_world_min.y, box.m_world_max.y};
}

} // namespace

class SamplePlayerNamesTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        LoadMenuFonts();
        ProfileSystem::Instance()->Init(new GameProfileFormat(scratch.Program("user")));
        list = ProfileSystem::Instance()->GetProfileList();
        for (const std::u16string& name : LongNames())
            ASSERT_NE(list->AddProfile(name), nullptr) << WideToUtf8(name);
    }
    // Frames enough for the forms to appear and their texts to be laid out.
    void Frames() {
        for (int i = 0; i < 60; ++i) {
            user->Update();
            Render();
        }
    }
    // The text lies within the box across and within the screen both ways.
    static void ExpectInside(const ModelInstance* text, const ModelInstance* box, const std::string& where) {
        ASSERT_NE(text, nullptr) << where;
        ASSERT_NE(box, nullptr) << where;
        const Extent t = WorldExtent(text);
        const Extent b = WorldExtent(box);
        EXPECT_GE(t.left, b.left - 0.5f) << where;
        EXPECT_LE(t.right, b.right + 0.5f) << where;
        EXPECT_GE(t.left, 0.0f) << where;
        EXPECT_LE(t.right, 1024.0f) << where;
        EXPECT_GE(t.bottom, 0.0f) << where;
        EXPECT_LE(t.top, 768.0f) << where;
    }
    // Shown whole, or its start with an ellipsis after it; spaces aside, which a text broken into lines
    // may have moved.
    static void ExpectNameOrItsStart(std::u16string shown, std::u16string name, const std::string& where) {
        std::erase(shown, u' ');
        std::erase(name, u' ');
        const size_t at = shown.find(name.substr(0, 3));
        ASSERT_NE(at, std::u16string::npos) << where << ": " << WideToUtf8(shown);
        if (shown.find(name) == std::u16string::npos) {
            const size_t ellipsis = shown.find(u'\u2026', at);
            ASSERT_NE(ellipsis, std::u16string::npos) << where << ": " << WideToUtf8(shown);
            EXPECT_EQ(name.compare(0, ellipsis - at, shown, at, ellipsis - at), 0)
                << where << ": " << WideToUtf8(shown);
        }
    }

    void TearDown() override {
        owner.reset();
        SampleGameTest::TearDown();
    }

    ScratchDir scratch;
    ProfileList* list = nullptr;
    std::unique_ptr<cWindowState> owner;
};

TEST_F(SamplePlayerNamesTest, PlayersScreenRowsHoldEachNameInBothFonts) {
    Language("en");
    auto* screen = new GameProfile(nullptr);
    for (const std::u16string& current : LongNames()) {
        ASSERT_TRUE(list->SetCurrentProfile(current));
        screen->Show();
        Frames();
        int rows = 0;
        for (GUIWindow* window : screen->m_items) {
            auto* row = static_cast<GUIMenuItem*>(window);
            if (row->m_text.empty())
                continue;
            ++rows;
            const std::string where = row->m_name + (row->m_selected ? " (current) " : " ") + WideToUtf8(row->m_text);
            ExpectInside(row->GetTextInstance(), row->m_selection.m_main, where);
        }
        EXPECT_EQ(rows, static_cast<int>(LongNames().size()));
        for (const std::u16string& name : LongNames()) {
            bool shown = false;
            for (GUIWindow* row : screen->m_items)
                if (static_cast<GUIMenuItem*>(row)->m_text.substr(0, 3) == name.substr(0, 3)) {
                    ExpectNameOrItsStart(static_cast<GUIMenuItem*>(row)->m_text, name, row->m_name);
                    shown = true;
                }
            EXPECT_TRUE(shown) << WideToUtf8(name);
        }
        screen->Hide();
        Frames();
    }
}

TEST_F(SamplePlayerNamesTest, GreetingDeleteQuestionAndRenameFieldHoldEachName) {
    owner = std::make_unique<cWindowState>(nullptr, cGameStateOwner());
    auto* menu = new GameMainMenu(owner.get());
    owner->SetWindow(menu);
    owner->OnEnter();
    auto* screen = new GameProfile(nullptr);
    screen->Show();
    for (const char* language : {"en", "ru"}) {
        Language(language);
        for (const std::u16string& name : LongNames()) {
            const std::string where = std::string(language) + " " + WideToUtf8(name);
            ASSERT_TRUE(list->SetCurrentProfile(name));
            Frames();
            auto* greeting = static_cast<GUIStatic*>(menu->FindChild("profile"));
            ExpectNameOrItsStart(greeting->GetText(), name, "greeting " + where);
            ExpectInside(greeting->GetTextInstance(), greeting->m_helper, "greeting " + where);

            screen->OnDeleteProfile(0);
            Frames();
            YesNoMessageBox* question = YesNoMessageBox::Existing();
            ASSERT_NE(question, nullptr);
            std::u16string lines;
            for (const char* line : {"main_text_0", "main_text_1", "main_text_2"}) {
                auto* text = static_cast<GUIStatic*>(question->FindChild(line));
                lines += text->GetText() + u" ";
                if (!text->GetText().empty())
                    ExpectInside(text->GetTextInstance(), text->m_helper, std::string(line) + " " + where);
            }
            ExpectNameOrItsStart(lines, name, "delete question " + where);
            CloseMessageBoxes();
            Frames();

            screen->OnRenameProfile(0);
            Frames();
            GameEnterName* dialog = GameEnterName::Existing();
            ASSERT_NE(dialog, nullptr);
            auto* field = static_cast<GUIEditBox*>(dialog->FindChild("edit_box_name"));
            EXPECT_EQ(field->m_text, name);
            ExpectInside(field->m_text_static->GetTextInstance(), field->m_visual.m_main, "rename field " + where);
            dialog->OnCancel(0);
            Frames();
        }
    }
}

// The cut itself: nothing when the whole fits, else the longest start that fits with the ellipsis, never
// half of a surrogate pair, and no space left before the ellipsis.
TEST_F(SamplePlayerNamesTest, CutKeepsTheLongestStartThatFits) {
    LoadFont(0, "fonts\\dejavu_sans_24");
    const GUIFont* font = gui->m_font_table->GetFont(0).Get();
    ASSERT_NE(font, nullptr);
    const std::vector<const GUIFont*> fonts{font};
    EXPECT_EQ(CutToWidth(u"Hi ", u"Ann", u"!", 1000.0f, fonts), u"Hi Ann!");
    const std::u16string name(GAME_NAME_MAX_LENGTH, u'Ш');
    const float width = font->GetTextWidth(u"Hi ШШШШШ\u2026!") + 1.0f;
    EXPECT_EQ(CutToWidth(u"Hi ", name, u"!", width, fonts), u"Hi ШШШШШ\u2026!");
    EXPECT_EQ(CutToWidth(u"", u"ШШ ШШШШ", u"", font->GetTextWidth(u"ШШ \u2026") + 1.0f, fonts), u"ШШ\u2026");
    const std::u16string pair = u"Ш\U0001F600Ш";
    const std::u16string cut = CutToWidth(u"", pair, u"", font->GetTextWidth(u"Ш\u2026") + 0.5f, fonts);
    EXPECT_EQ(cut, u"Ш\u2026");
    EXPECT_EQ(CutToWidth(u"Hello, ", name, u"!", 1.0f, fonts), u"Hello, \u2026!") << "nothing of the name fits";
}
