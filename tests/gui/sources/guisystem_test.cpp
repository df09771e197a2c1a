#include "gui/include/guisystem.h"

#include "engine/camera/camerahandle.h"
#include "engine/camera/cameramanager.h"
#include "gui_fixture.h"

namespace {

// A window that takes the input while told to, capturing it from its parent when asked.
class Grabber : public GUIWindow {
public:
    using GUIWindow::GUIWindow;
    bool ProcessInput(const cVector3& point, bool button) override {
        ++m_offers;
        m_last_point = point;
        m_last_button = button;
        if (m_capture_next) {
            SetCapture(this, this);
            m_capture_next = false;
        }
        return GUIWindow::ProcessInput(point, button);
    }
    int m_offers = 0;
    cVector3 m_last_point;
    bool m_last_button = false;
    bool m_capture_next = false;
};

using GUISystemTest = GUITest;

TEST_F(GUISystemTest, InitMakesUserThenCursorUnderRootWithTheGuiCamera) {
    ASSERT_EQ(root->m_children.size(), 2u);
    EXPECT_EQ(root->m_children[0], user);
    EXPECT_EQ(root->m_children[1], GUIWindowManager::Instance()->GetWindow("cursor"));
    EXPECT_EQ(gui->m_cursor, root->m_children[1]);
    ASSERT_NE(gui->m_camera, nullptr);
    EXPECT_EQ((*gui->m_camera)->m_kind, CAMERA_ORTHOGRAPHIC);
    EXPECT_EQ((*gui->m_camera)->m_near, 1000.0f);
    EXPECT_EQ((*gui->m_camera)->m_far, -1000.0f);
    EXPECT_EQ((*gui->m_camera)->m_width, 1024.0f);
    ASSERT_TRUE(gui->m_text_table && gui->m_font_table);
    // Only the first Init does anything.
    gui->Init();
    EXPECT_EQ(root->m_children.size(), 2u);
}

// A press is taken where the pointer is in its own frame, also when no frame saw the pointer there before.
TEST_F(GUISystemTest, HitTestsUseThePositionOfTheirOwnFrame) {
    auto* window = new Grabber("grabber", user);
    Frame(100, 767, true);
    EXPECT_EQ(window->m_last_point, cVector3(100, 0, 0));
    EXPECT_TRUE(window->m_last_button);
    Frame(300, 367, false);
    EXPECT_EQ(window->m_last_point, cVector3(300, 400, 0));
    EXPECT_FALSE(window->m_last_button);
    EXPECT_EQ(gui->GetCursorPosition(), cVector3(300, 400, 0));
    EXPECT_EQ(gui->m_pick_origin, cVector3(300, 400, -100));
    EXPECT_EQ(gui->m_pick_vector, cVector3(0, 0, 1100));
}

TEST_F(GUISystemTest, ConsumedInputSkipsOneFrameOfInputButNotTheUpdate) {
    auto* window = new Grabber("grabber", user);
    gui->ConsumeInput(); // outside the GUI update: the next frame gets no input
    Frame(10, 10, false);
    EXPECT_EQ(window->m_offers, 0);
    EXPECT_EQ(gui->GetCursorPosition(), cVector3(10, 757, 0)); // the tree was still updated
    Frame(10, 10, false);
    EXPECT_EQ(window->m_offers, 1);
}

TEST_F(GUISystemTest, CaptureIsReportedFromTheFrameItStartsUntilTheFrameAfterItEnds) {
    auto* window = new Grabber("dialog", user);
    Frame(0, 0, false);
    EXPECT_FALSE(gui->IsInputCaptured());
    window->m_capture_next = true;
    Frame(0, 0, true);
    EXPECT_TRUE(gui->IsInputCaptured());
    GUIWindow::SetCapture(window, nullptr); // released by the game between frames
    EXPECT_TRUE(gui->IsInputCaptured());
    Frame(0, 0, false);
    EXPECT_FALSE(gui->IsInputCaptured());
}

TEST_F(GUISystemTest, RenderPlacesAndAssignsDepthsFromTheRoot) {
    GUIWindow* a = Quad("a", user, 10, 10, 100, 50);
    GUIWindow* b = Quad("b", user, 0, 0, 20, 20);
    gui->Render();
    EXPECT_EQ(a->m_visual.m_main->m_bounds.m_world_min, cVector3(10, 10, 0));
    EXPECT_GT(a->m_visual.m_main->m_view_depth, b->m_visual.m_main->m_view_depth);
    // Colours are not touched by the render preparation.
    a->m_visual.m_main->m_colour = cColor(0, 1, 0, 1);
    gui->Render();
    EXPECT_EQ(a->m_visual.m_main->m_colour, cColor(0, 1, 0, 1));
    // The depths follow every change of the draw order, and only such a change.
    b->m_draw_group.MoveToFront();
    gui->Render();
    EXPECT_LT(a->m_visual.m_main->m_view_depth, b->m_visual.m_main->m_view_depth);
    GUIWindow* c = Quad("c", user, 0, 0, 5, 5);
    gui->Render();
    EXPECT_LT(c->m_visual.m_main->m_view_depth, a->m_visual.m_main->m_view_depth);
    const float depth = c->m_visual.m_main->m_view_depth;
    gui->Render();
    EXPECT_EQ(c->m_visual.m_main->m_view_depth, depth);
}

TEST_F(GUISystemTest, ReleaseReturnsTheCameraAndEmptiesTheRegistry) {
    ModelInstance instance(ModelHandle(), nullptr, 0);
    gui->RegisterModelInstance("scene\\a", &instance);
    gui->RegisterModelInstance("scene\\b", &instance);
    gui->UnregisterModelInstance(&instance); // the first entry holding it
    EXPECT_EQ(gui->FindModelInstance("scene\\a"), nullptr);
    EXPECT_EQ(gui->FindModelInstance("scene\\b"), &instance);
    // Entries in name order, whatever the order they came in; a name taken over by another instance is no
    // longer the first's.
    ModelInstance other(ModelHandle(), nullptr, 0);
    gui->RegisterModelInstance("scene\\d", &instance);
    gui->RegisterModelInstance("scene\\c", &instance);
    gui->RegisterModelInstance("scene\\b", &other);
    gui->UnregisterModelInstance(&instance);
    EXPECT_EQ(gui->FindModelInstance("scene\\b"), &other);
    EXPECT_EQ(gui->FindModelInstance("scene\\c"), nullptr);
    EXPECT_EQ(gui->FindModelInstance("scene\\d"), &instance);
    gui->UnregisterModelInstance(&instance);
    gui->UnregisterModelInstance(&instance); // no entry left: nothing
    EXPECT_EQ(gui->FindModelInstance("scene\\d"), nullptr);
    EXPECT_EQ(gui->FindModelInstance("scene\\b"), &other);
    CameraManager* cameras = GraphicsSystem::Instance()->m_camera_manager;
    const size_t live = cameras->m_live.size();
    gui->Release();
    EXPECT_EQ(cameras->m_live.size(), live - 1);
    EXPECT_FALSE(GUISystem::IsAlive());
    gui->UnregisterModelInstance(&instance); // after the release: nothing is done
}

} // namespace
