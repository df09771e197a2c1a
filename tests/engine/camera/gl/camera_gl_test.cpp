// Cameras applied on the OpenGL device place quads where their matrices say.
#include "engine/camera/camera_d3d7.h"
#include "engine/support/gl_scene_fixture.h"

namespace {

class CameraGlTest : public GlSceneTest {
protected:
    void SetUp() override {
        GlSceneTest::SetUp();
        D3DMATRIX identity;
        m_device->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
        m_device->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
    }
    bool Drawn(int x, int y) const { return Pixel(x, y) != 0; }
};

TEST_F(CameraGlTest, OrthographicCameraMapsViewUnitsToPixels) {
    Camera_D3D7 camera(CAMERA_ORTHOGRAPHIC);
    camera.m_near = 1000.0f;
    camera.m_far = -1000.0f;
    camera.m_width = W;
    camera.m_height = H;
    camera.SetAspect(1.0f);
    Frame([&] {
        camera.Apply(false);
        DrawQuad(Quad(40, 30, 120, 90, 0)); // y grows upward
    });
    EXPECT_TRUE(Drawn(80, H - 60));
    EXPECT_TRUE(Drawn(41, H - 31));
    EXPECT_FALSE(Drawn(38, H - 60));
    EXPECT_FALSE(Drawn(80, H - 92));
    EXPECT_FALSE(Drawn(80, 60));
    // Depths beyond the near and far distances are clipped.
    Frame([&] {
        camera.Apply(false);
        DrawQuad(Quad(40, 30, 120, 90, 1500));
    });
    EXPECT_FALSE(Drawn(80, H - 60));
}

TEST_F(CameraGlTest, KeptRectangleDrawsIntoItsPart) {
    Camera_D3D7 camera(CAMERA_ORTHOGRAPHIC);
    camera.m_near = 1000.0f;
    camera.m_far = -1000.0f;
    camera.m_keep_rect = 1;
    camera.m_view_rect = {0.5f, 0, 1, 1};
    camera.SetAspect(1.0f);
    Frame([&] {
        camera.Apply(false);
        DrawQuad(Quad(0.5f, 0, 1, 1, 0)); // the rectangle itself
    });
    EXPECT_FALSE(Drawn(W / 4, H / 2));
    EXPECT_TRUE(Drawn(W / 2 + 2, H / 2));
    EXPECT_TRUE(Drawn(W - 2, H / 2));
}

TEST_F(CameraGlTest, PerspectiveCameraProjectsWithItsFourThirdsFrustum) {
    Camera_D3D7 camera(CAMERA_PERSPECTIVE);
    camera.SetAspect(1.0f);
    // In front of the camera lies negative world z; at depth 10 one unit is 0.1299 of the half width.
    Frame([&] {
        camera.Apply(false);
        DrawQuad(Quad(1.5f, -0.5f, 2.5f, 0.5f, -10));
    });
    const auto column = [](float x) { return static_cast<int>((x * 1.299038f / 10 + 1) * 0.5f * W); };
    const auto row = [](float y) { return static_cast<int>((1 - y * 1.732051f / 10) * 0.5f * H); };
    EXPECT_TRUE(Drawn(column(2.0f), row(0.0f)));
    EXPECT_TRUE(Drawn(column(1.6f), row(0.4f)));
    EXPECT_FALSE(Drawn(column(1.3f), row(0.0f)));
    EXPECT_FALSE(Drawn(column(2.7f), row(0.0f)));
    EXPECT_FALSE(Drawn(column(2.0f), row(0.7f)));
    // Behind the camera nothing is drawn.
    Frame([&] {
        camera.Apply(false);
        DrawQuad(Quad(1.5f, -0.5f, 2.5f, 0.5f, 10));
    });
    EXPECT_FALSE(Drawn(column(2.0f), row(0.0f)));
}

} // namespace
