// The titles of the sample's message boxes, in both languages, drawn with the sample's forms and fonts:
// every title's extent stays inside its title line, clear of the box's frame.
#include "engine/core/textconv.h"
#include "engine/model/boundingbox.h"
#include "engine/model/modelinstance.h"
#include "game/menus/dialogtexts.h"
#include "game/menus/messagebox.h"
#include "gui/include/guistatic.h"
#include "gui/include/guiwindowmanager.h"
#include "sample_game_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Shows each listed title in an OK box and in a yes/no box, once per language, and compares the
// drawn text's horizontal bounds with those of the line that carries it. Each pass runs in a fixed
// order: language table, title lookup, show, frames, measurement, close, frames again. The fonts
// are loaded once per test, after the base set-up has created the GUI and added the resource
// groups they come from.
class SampleMessageBoxesTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        LoadMenuFonts();
    }
    void Frames() {
        for (int i = 0; i < 30; ++i) {
            // Updates the window directly instead of going through At, so no mouse input reaches
            // the box while it is open.
            GUIWindowManager::Instance()->GetWindow("user")->Update();
            Render();
        }
    }
};

TEST_F(SampleMessageBoxesTest, EveryTitleStaysInsideItsLine) {
    const char* titles[] = {"SAVE_FAILED_TITLE",    "PROFILE_ERROR_TITLE", "PROFILE_NAME_CONFLICT_TITLE",
                            "DELETE_PROFILE_TITLE", "EXIT_TITLE",          "SKIP_MINIGAME_TITLE"};
    for (const char* language : {"en", "ru"}) {
        Language(language);
        for (const char* id : titles) {
            for (const bool question : {false, true}) {
                // Looked up only after Language has filled the text table, since the same id gives
                // a different string in each language.
                const std::u16string title = GameText(id);
                const std::string where = std::string(language) + " " + id + " \"" + WideToUtf8(title) + "\"";
                ASSERT_FALSE(title.empty()) << where;
                if (question)
                    YesNoMessageBox::Show(title, u"", cDelegatePtr(), cDelegatePtr());
                else
                    OkMessageBox::Show(title, u"");
                Frames();
                // The casts give both branches one pointer type, which the conditional operator
                // needs.
                GUIWindow* box = question ? static_cast<GUIWindow*>(YesNoMessageBox::Existing())
                                          : static_cast<GUIWindow*>(OkMessageBox::Existing());
                ASSERT_NE(box, nullptr) << where;
                auto* line = static_cast<GUIStatic*>(box->FindChild("title_text_0"));
                ASSERT_NE(line, nullptr) << where;
                const ModelInstance* text = line->GetTextInstance();
                ASSERT_NE(text, nullptr) << where;
                const BoundingBox& inside = text->m_bounds;
                const BoundingBox& frame = line->m_helper->m_bounds;
                // Half a unit of overhang is tolerated on either side: a line from 100 to 500
                // accepts text from 99.5 to 500.5. Height is not compared.
                EXPECT_GE(inside.m_world_min.x, frame.m_world_min.x - 0.5f) << where;
                EXPECT_LE(inside.m_world_max.x, frame.m_world_max.x + 0.5f) << where;
                CloseMessageBoxes();
                Frames();
            }
        }
    }
}

} // namespace
