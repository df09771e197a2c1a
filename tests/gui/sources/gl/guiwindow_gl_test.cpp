// The window tree drawn through the render queue on the OpenGL device: coloured quads in tree order, the
// cursor window's model following a scripted mouse, and hidden subtrees left out.
#include "gui/sources/gui_gl_fixture.h"

namespace {

class GUIGlTest : public GUIGlFixture {
protected:
    // One frame of the program's passes as far as the GUI takes part, with the mouse at client (mx, my).
    void DrawFrame(int mx, int my) {
        mouse.SetCursor(mx, my);
        cInputSystem::Instance()->Update();
        UpdateAndRender();
    }

    static constexpr uint32_t RED = 0xFF0000;
    static constexpr uint32_t GREEN = 0x00FF00;
    static constexpr uint32_t BLUE = 0x0000FF;
};

TEST_F(GUIGlTest, WindowsDrawInTreeOrder) {
    // A red panel, its green child, then a blue sibling of the panel over both.
    GUIWindow* panel = Quad("panel", user, 100, 100, 400, 300, cColor(1, 0, 0, 1));
    Quad("child", panel, 50, 50, 200, 100, cColor(0, 1, 0, 1));
    Quad("sibling", user, 300, 150, 400, 400, cColor(0, 0, 1, 1));
    DrawFrame(0, 0);
    EXPECT_EQ(At(120, 120), RED);
    EXPECT_EQ(At(200, 200), GREEN); // the child over its parent
    EXPECT_EQ(At(320, 200), BLUE);  // the later sibling over the panel's child
    EXPECT_EQ(At(450, 380), BLUE);
    EXPECT_EQ(At(800, 700), 0u);
    EXPECT_EQ(At(50, 50), 0u);
    // Moved to the front, the sibling goes beneath the panel.
    user->FindChild("sibling")->MoveToFront(true);
    DrawFrame(0, 0);
    EXPECT_EQ(At(320, 200), GREEN);
    EXPECT_EQ(At(450, 380), RED);
    EXPECT_EQ(At(650, 500), BLUE);
}

TEST_F(GUIGlTest, HiddenParentHidesItsChildren) {
    GUIWindow* panel = Quad("panel", user, 100, 100, 400, 300, cColor(1, 0, 0, 1));
    Quad("child", panel, 50, 50, 200, 100, cColor(0, 1, 0, 1));
    panel->SetProperty("visible", "false");
    DrawFrame(0, 0);
    EXPECT_EQ(At(120, 120), 0u);
    EXPECT_EQ(At(200, 200), 0u);
    panel->SetProperty("visible", "true");
    DrawFrame(0, 0);
    EXPECT_EQ(At(200, 200), GREEN);
}

TEST_F(GUIGlTest, CursorModelFollowsTheScriptedMouse) {
    Quad("backdrop", user, 0, 0, 1024, 768, cColor(0, 0, 1, 1));
    GUICursor* cursor = gui->m_cursor;
    cursor->m_visual.SetShader(ShaderHandle(cSharedPtr<Shader>(new Shader(new ShaderDescriptor()))));
    cursor->m_visual.SetColor(cColor(0, 1, 0, 1));
    cursor->m_visual.m_main->m_base = cMatrix4::Scaling(cVector3(32, 32, 1));
    cursor->SetVisible(true);
    // The mouse at client (80, 180) is GUI (256, 767 - 180 x 3.2); the model lies above and right of it.
    DrawFrame(80, 180);
    DrawFrame(80, 180);
    const float x = 256, y = 768.0f * (240 - 180 - 1) / 240;
    EXPECT_EQ(At(x + 16, y + 16), GREEN);
    EXPECT_EQ(At(x - 16, y + 16), BLUE);
    EXPECT_EQ(At(x + 16, y - 16), BLUE);
    // It is drawn over everything under "user", and it moves with the mouse.
    DrawFrame(240, 60);
    DrawFrame(240, 60);
    EXPECT_EQ(At(x + 16, y + 16), BLUE);
    EXPECT_EQ(At(768 + 16, 768.0f * (240 - 60 - 1) / 240 + 16), GREEN);
}

} // namespace
