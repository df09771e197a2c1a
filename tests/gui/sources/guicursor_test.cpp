#include "gui/include/guicursor.h"

#include "gui_fixture.h"
#include "platform/window/cursor.h"

namespace {

TEST(GUICursorMapping, ClientPixelsMapIntoTheVirtualScreen) {
    const struct {
        float W, H, mx, my, x, y;
    } table[] = {
        {1280, 720, 160, 0, 0, 768.0f * 719 / 720}, // margin of 160 each side
        {1280, 720, 1120, 719, 1024, 0},
        {1280, 720, 0, 360, -1024.0f * 160 / 960, 768.0f * 359 / 720}, // inside the margin: not clamped
        {1152, 768, 1152, 767, 1024, 0},                               // 3:2: stretched, no margin
        {1024, 768, 512, 0, 512, 767},
        {1024, 768, 0, 767, 0, 0},
        {800, 600, 400, 300, 512, 768.0f * 299 / 600},
    };
    for (const auto& row : table) {
        const cVector3 mapped = MapClientToGUI(row.W, row.H, row.mx, row.my, 1024, 768);
        EXPECT_FLOAT_EQ(mapped.x, row.x) << row.W << " x " << row.H << " at " << row.mx;
        EXPECT_FLOAT_EQ(mapped.y, row.y) << row.W << " x " << row.H << " at " << row.my;
    }
}

using GUICursorTest = GUITest;

TEST_F(GUICursorTest, StartsHiddenButIsUpdatedEveryFrame) {
    GUICursor* cursor = gui->m_cursor;
    EXPECT_FALSE(cursor->m_visible);
    EXPECT_FALSE(cursor->m_effective_visible);
    EXPECT_TRUE(cursor->m_update_while_hidden);
    cApplication::Instance()->m_client_rect = RECT{0, 0, 1280, 720};
    Frame(1120, 0, false);
    EXPECT_FLOAT_EQ(cursor->m_cursor_x, 1024.0f);
    EXPECT_FLOAT_EQ(cursor->m_cursor_y, 768.0f * 719 / 720);
    // A client area of no height keeps the last position.
    cApplication::Instance()->m_client_rect = RECT{0, 0, 1280, 0};
    Frame(0, 0, false);
    EXPECT_FLOAT_EQ(cursor->m_cursor_x, 1024.0f);
}

TEST_F(GUICursorTest, FollowingModelGoesToTheBaseMatrixMovedToTheCursor) {
    GUICursor* cursor = gui->m_cursor;
    cursor->m_visual.SetShader(PlainShader());
    ModelInstance* model = cursor->m_visual.m_main;
    model->m_base = cMatrix4::Scaling(cVector3(32, 32, 1));
    auto* child = Quad("child", cursor, 0, 0, 5, 5);
    Frame(200, 567, false);
    cursor->SetVisible(true);
    gui->Render();
    EXPECT_EQ(model->m_world.At(0, 0), 32.0f);
    EXPECT_EQ(model->m_world.At(3, 0), 200.0f);
    EXPECT_EQ(model->m_world.At(3, 1), 200.0f);
    EXPECT_EQ(model->m_bounds.m_world_max, cVector3(232, 232, 0));
    // The cursor window's children are not placed.
    EXPECT_EQ(child->m_visual.m_main->m_bounds.m_world_max, cVector3(1, 1, 0));
}

TEST_F(GUICursorTest, CursorsAreLoadedOnceAndSetOnTheApplication) {
    GUICursor* cursor = gui->m_cursor;
    cursor->LoadCursor("cursor", CURSOR_ARROW);
    cursor->m_cursors["cursor"] = reinterpret_cast<HCURSOR>(0x10); // a stand-in handle, never freed below
    cursor->LoadCursor("cursor", CURSOR_LENS);                     // already there: kept
    EXPECT_EQ(cursor->m_cursors["cursor"], reinterpret_cast<HCURSOR>(0x10));
    cursor->SetCursor("cursor");
    EXPECT_EQ(cApplication::Instance()->m_cursor, reinterpret_cast<HCURSOR>(0x10));
    cursor->SetCursor("never");
    EXPECT_EQ(cApplication::Instance()->m_cursor, nullptr);
    EXPECT_EQ(cursor->m_cursors.count("never"), 1u);
    cursor->m_cursors.clear();
}

// The application keeps asking for its cursor after the GUI is gone: the cursor window takes its
// current cursor back from the application before freeing it. (Without a video system the handles below
// are stand-ins that are never freed.)
TEST_F(GUICursorTest, DestructionClearsTheApplicationsCursorFirst) {
    GUICursor* cursor = gui->m_cursor;
    cursor->m_cursors["lens"] = reinterpret_cast<HCURSOR>(0x20);
    cursor->SetCursor("lens");
    ASSERT_EQ(cApplication::Instance()->m_cursor, reinterpret_cast<HCURSOR>(0x20));
    GUIWindowManager::Instance()->DestroyWindow("cursor");
    EXPECT_EQ(cApplication::Instance()->m_cursor, nullptr);
}

} // namespace
