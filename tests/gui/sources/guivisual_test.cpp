/*
 * Checks how a window's visual gets its main model instance: from a shader, which builds a quad
 * the visual owns, or from a registered name, which attaches an instance owned elsewhere. The
 * tests read the window's draw group beside the visual, since an attached instance has to appear
 * there as well. Colour, flags and camera are followed from the visual to its instances. The last
 * test places a quad directly and reads the resulting world box.
 */
#include "gui/include/guivisual.h"

#include "gui_fixture.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

using GUIVisualTest = GUITest;

// The caller owns the result. The visual and the registry are given its raw pointer, so it has to
// outlive both uses.
std::unique_ptr<ModelInstance> SceneInstance() {
    // As a scene makes them: lit, depth-tested, first sort class, visible.
    return std::make_unique<ModelInstance>(ModelHandle(new Model(MODEL_STATIC | MODEL_TRIANGLE_LIST, "m", 3, 3)),
                                           nullptr, 0x40 | 0x80 | GUI_SORT_FIRST | INSTANCE_VISIBLE);
}

TEST_F(GUIVisualTest, ShaderBuildsAUnitQuadOwnedByTheVisual) {
    GUIWindow* window = new GUIWindow("w", user);
    window->m_visual.SetShader(PlainShader());
    ModelInstance* quad = window->m_visual.m_main;
    ASSERT_NE(quad, nullptr);
    EXPECT_TRUE(window->m_visual.m_owns_main);
    EXPECT_EQ(quad->m_model->m_name, "window");
    EXPECT_EQ(quad->m_flags & 0xFFFF, GUI_QUAD_FLAGS);
    EXPECT_TRUE(quad->m_flags & INSTANCE_VISIBLE);
    EXPECT_EQ(quad->m_camera, gui->m_camera);
    EXPECT_EQ(window->m_draw_group.m_instances.front(), quad);
    const auto* v = static_cast<const Vertex*>(quad->m_vertex_buffer->m_buffer->Lock(0, 4));
    // Rows are x, y, u, v. Texture coordinates equal the position, so the corner (1, 0) has u = 1
    // and v = 0.
    const float expected[4][4] = {{1, 0, 1, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 1, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, expected[i][0]);
        EXPECT_EQ(v[i].y, expected[i][1]);
        EXPECT_EQ(v[i].u, expected[i][2]);
        EXPECT_EQ(v[i].v, expected[i][3]);
    }
    EXPECT_EQ(quad->m_bounds.m_local_max, cVector3(1, 1, 0));
    // A second shader replaces the quad; none leaves nothing behind.
    window->m_visual.SetShader(PlainShader());
    // A count of one shows that the first quad left the draw group when the second came.
    EXPECT_EQ(window->m_draw_group.m_instances.size(), 1u);
    window->m_visual.SetShader(ShaderHandle());
    EXPECT_EQ(window->m_visual.m_main, nullptr);
    EXPECT_TRUE(window->m_draw_group.m_instances.empty());
    // A named shader no resource describes is reported; an empty name is not.
    CaptureStderr();
    window->SetProperty("shader", "gui\\missing");
    window->SetProperty("shader", "");
    const std::string log = GetCapturedStderr();
    EXPECT_NE(log.find("shader gui\\missing not found"), std::string::npos) << log;
    // The second search starts one character past the first hit, so npos means a single report,
    // the one for the named shader.
    EXPECT_EQ(log.find("not found", log.find("not found") + 1), std::string::npos) << log;
}

TEST_F(GUIVisualTest, ModelNameAttachesARegisteredSceneInstance) {
    auto scene = SceneInstance();
    gui->RegisterModelInstance("form\\button", scene.get());
    GUIWindow* window = new GUIWindow("w", user);
    window->SetProperty("model", "form\\button");
    EXPECT_EQ(window->m_visual.m_main, scene.get());
    EXPECT_FALSE(window->m_visual.m_owns_main);
    EXPECT_EQ(scene->m_camera, gui->m_camera);
    // The mask picks five flags and the expected value has two of them, so 0x40, 0x80 and
    // GUI_SORT_FIRST must have been cleared and the other two set.
    EXPECT_EQ(scene->m_flags & (0x40 | 0x80 | GUI_SORT_FIRST | GUI_SORT_SECOND | GUI_KEEP_VIEW_DEPTH),
              GUI_SORT_SECOND | GUI_KEEP_VIEW_DEPTH);
    EXPECT_EQ(window->GetProperty("model"), "form\\button");

    // A name without an instance keeps the model but stores the name.
    window->SetProperty("model", "form\\missing");
    EXPECT_EQ(window->m_visual.m_main, scene.get());
    EXPECT_EQ(window->GetProperty("model"), "form\\missing");

    // Under a hidden window the attached instance is hidden.
    GUIWindow* hidden = new GUIWindow("hidden", user);
    hidden->SetVisible(false);
    hidden->m_visual.SetModelName("form\\button");
    EXPECT_FALSE(scene->m_flags & INSTANCE_VISIBLE);

    // A shader after "model": the scene instance stays in the draw list, unowned.
    hidden->m_visual.SetShader(PlainShader());
    EXPECT_EQ(hidden->m_draw_group.m_instances.size(), 2u);
    EXPECT_TRUE(hidden->m_visual.m_owns_main);
    // Both windows go before the instance does. As neither owns it, scene is still valid for
    // UnregisterModelInstance.
    delete hidden;
    delete window;
    gui->UnregisterModelInstance(scene.get());
    EXPECT_EQ(gui->FindModelInstance("form\\button"), nullptr);
}

TEST_F(GUIVisualTest, ColourReachesMainAndAttachedInstances) {
    GUIWindow* window = Quad("w", user, 0, 0, 1, 1);
    auto text = std::make_unique<ModelInstance>(ModelHandle(), nullptr, GUI_SORT_FIRST);
    window->m_visual.AddObject(text.get());
    EXPECT_EQ(window->m_draw_group.m_instances.back(), text.get());
    EXPECT_TRUE(text->m_flags & GUI_SORT_SECOND);
    window->m_visual.SetColor(cColor(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(text->m_colour, cColor(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(window->m_visual.m_main->m_colour, cColor(0.2f, 0.4f, 0.6f, 0.8f));
    // text is a local while the window lives on in the tree, so it has to be detached before the
    // test returns.
    window->m_visual.RemoveObject(text.get());
    EXPECT_TRUE(window->m_visual.m_objects.empty());
    EXPECT_EQ(window->m_draw_group.m_instances.size(), 1u);
    // "uv" without an own quad does nothing.
    GUIWindow plain("plain", nullptr);
    plain.SetProperty("uv", "2 2");
    EXPECT_EQ(plain.m_visual.m_main, nullptr);
}

TEST_F(GUIVisualTest, PlaceModelInstanceMovesMatrixAndBox) {
    GUIWindow* window = Quad("w", user, 0, 0, 1, 1);
    ModelInstance* quad = window->m_visual.m_main;
    cMatrix4 matrix = cMatrix4::Scaling(cVector3(10, 20, 1));
    // Row 3 holds the translation. The unit quad then spans 0 * 10 + 5 = 5 to 1 * 10 + 5 = 15 in x
    // and 0 to 20 in y.
    matrix.At(3, 0) = 5;
    PlaceModelInstance(quad, matrix);
    EXPECT_EQ(quad->m_world, matrix);
    EXPECT_EQ(quad->m_bounds.m_world_min, cVector3(5, 0, 0));
    EXPECT_EQ(quad->m_bounds.m_world_max, cVector3(15, 20, 0));
    // A null instance is accepted and ignored.
    PlaceModelInstance(nullptr, matrix);
}

} // namespace
