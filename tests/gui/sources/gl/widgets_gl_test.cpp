// Every widget type built from one form and drawn through the render queue on the OpenGL device; a
// scripted click on the check box changes the label, which the next frame shows.
#include "gui/include/guibutton.h"
#include "gui/include/guicheckbox.h"
#include "gui/include/guievents.h"
#include "gui/include/guifont.h"
#include "gui/include/guistatic.h"
#include "gui/sources/gui_gl_fixture.h"

namespace {

class WidgetsGlTest : public GUIGlFixture {
protected:
    void SetUp() override {
        GUIGlFixture::SetUp();
        // Letters 20 units wide and 40 high; without a font texture they draw as solid boxes.
        auto* font = new GUIFont(nullptr);
        font->m_size = 40.0f;
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            font->m_glyphs[c] = GUIGlyph{static_cast<uint16_t>(c), 0.0f, 0.0f, 0.01f, 0.01f, 0.5f};
        gui->m_font_table->SetFont(0, font);
    }

    // One frame of the passes the GUI takes part in, with the cursor at GUI point (x, y).
    void DrawFrame(float x, float y, bool held) {
        mouse.SetCursor(static_cast<int>(x * W / 1024.0f), H - 1 - static_cast<int>(y * H / 768.0f));
        if (held)
            mouse.PressButton(MOUSE_LEFT);
        else
            mouse.ReleaseButton(MOUSE_LEFT);
        cInputSystem::Instance()->Update();
        gui->m_cursor->MapMousePosition();
        UpdateAndRender();
    }
};

TEST_F(WidgetsGlTest, FormOfEveryWidgetDrawsAndAnswersAClick) {
    const auto document = ParseXml(R"(<window name="form">
        <static name="label" text="AB" matrix="1 0 0 0 1 0 0 0 1 100 500 0"/>
        <button name="ok" size="200 100" matrix="1 0 0 0 1 0 0 0 1 100 100 0"/>
        <checkbox name="check" size="200 100" matrix="1 0 0 0 1 0 0 0 1 400 100 0"/>
        <radiobutton name="radio" radio="true"/>
        <menuitem name="item" text="CD" matrix="1 0 0 0 1 0 0 0 1 600 500 0"/>
        <slider name="slider" max="10" cur="5"/>
        <scroll name="scroll"/>
        <editbox name="edit" text="EF"/>
        <text name="paragraph" text="GH"/>
    </window>)");
    auto* form = new GUIWindow("form", user);
    form->Load(&document->GetRoot());
    ASSERT_EQ(form->m_children.size(), 9u);
    auto* ok = static_cast<GUIButton*>(form->FindChild("ok"));
    auto* check = static_cast<GUICheckBox*>(form->FindChild("check"));
    ok->m_visual.SetShader(PlainShader());
    ok->m_visual.SetColor(cColor(1, 0, 0, 1));
    check->m_visual.SetShader(PlainShader());
    check->m_visual.SetColor(cColor(0, 1, 0, 1));
    struct Renamer {
        GUIWindow* label;
        void OnClick(uintptr_t) { label->SetProperty("text", "ABCD"); }
    } renamer{form->FindChild("label")};
    check->SetEventHandler(GUI_EVENT_CLICK, cDelegatePtr(new cMethodDelegate<Renamer>(&renamer, &Renamer::OnClick)));

    DrawFrame(900, 700, false);
    DrawFrame(900, 700, false);
    EXPECT_EQ(At(110, 520), 0xFFFFFFu) << "the label's first letter";
    EXPECT_EQ(At(170, 520), 0u) << "the label has two letters";
    EXPECT_EQ(At(610, 520), 0xFFFFFFu) << "the menu item's text";
    EXPECT_EQ(At(150, 150), 0xFF0000u);
    EXPECT_EQ(At(450, 150), 0x00FF00u);

    DrawFrame(450, 150, false);
    DrawFrame(450, 150, true);
    DrawFrame(450, 150, false);
    EXPECT_TRUE(check->m_checked);
    DrawFrame(450, 150, false);
    EXPECT_EQ(At(170, 520), 0xFFFFFFu) << "the label shows the text the click set";
    EXPECT_FLOAT_EQ(check->m_visual.m_main->m_shader.m_stage_time[0], 8.0f) << "checked, hovered";
    EXPECT_FLOAT_EQ(ok->m_visual.m_main->m_shader.m_stage_time[0], 0.0f);
}

} // namespace
