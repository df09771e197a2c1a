/*
 * Checks the matrices, culling frustum and viewport that a camera computes, then what it hands to
 * a recording Direct3D 7 device. The plain tests set public camera fields, call SetAspect to
 * rebuild, and read the resulting matrices or probe the frustum with small boxes. The CameraTest
 * cases also set the application's client rectangle, call Apply, and read viewport and transforms
 * back from the device. The last case drives CameraManager: slot reuse, and skipping an Apply that
 * would change nothing.
 */
#include "engine/camera/camera_d3d7.h"

#include "engine/camera/cameramanager.h"
#include "engine/model/boundingbox.h"
#include "engine/render/render_fixture.h"
#include "gui/sources/application.h"

#include <cmath>
#include <cstring>

namespace {

// Copies the raw floats, so it relies on both matrix types storing their elements in the same
// order. At(3, 0) of the result is then the device's first element of the fourth row.
cMatrix4 FromD3D(const D3DMATRIX& m) {
    cMatrix4 r;
    std::memcpy(r.m, &m.m[0][0], sizeof(r.m));
    return r;
}

// Gives each test a recording device and a live application singleton. The base fixture is set up
// first and torn down last, so the singletons are destroyed before the base fixture's own teardown
// runs.
class CameraTest : public RecordingRenderTest {
protected:
    void SetUp() override {
        RecordingRenderTest::SetUp();
        InitSingletonList();
        Create();
        // Needs the application singleton, so it comes after the singleton list and Create. The
        // 4:3 size is a neutral start: a camera then fills the whole client.
        SetClient(1024, 768);
    }
    void TearDown() override {
        DestroyAllSingletons();
        RecordingRenderTest::TearDown();
    }
    // Writes the rectangle directly and notifies nobody. Apply reads it at the next call, while a
    // CameraManager takes it over in UpdateViewport.
    static void SetClient(int width, int height) {
        cApplication::Instance()->m_client_rect = RECT{0, 0, width, height};
    }
    // Read back from the device rather than from the camera, so a test sees what really arrived
    // there.
    static D3DVIEWPORT7 Viewport() {
        D3DVIEWPORT7 viewport;
        m_device->GetViewport(&viewport);
        return viewport;
    }
    static cMatrix4 Transform(D3DTRANSFORMSTATETYPE state) {
        D3DMATRIX m;
        m_device->GetTransform(state, &m);
        return FromD3D(m);
    }
};

TEST(Camera, DefaultPerspectiveIsFourThirdsWithAThirtyDegreeHalfAngle) {
    Camera_D3D7 camera(CAMERA_PERSPECTIVE);
    EXPECT_EQ(camera.m_near, 1.0f);
    EXPECT_EQ(camera.m_far, 1000.0f);
    EXPECT_EQ(camera.m_field_of_view, 90.0f);
    // The aspect argument must not matter: both values have to give the same 4:3 matrix, with cot
    // 30° = 1.7321 vertically and 1.7321 / 1.3333 = 1.2990 horizontally.
    for (float aspect : {1.0f, 1.7777f}) {
        camera.SetAspect(aspect);
        const float cot30 = 1.0f / std::tan(0.5235988f);
        EXPECT_NEAR(camera.m_proj.At(1, 1), cot30, 1e-4f);
        EXPECT_NEAR(camera.m_proj.At(0, 0), cot30 / 1.3333334f, 1e-4f);
        EXPECT_EQ(camera.m_proj.At(2, 0), 0.0f);
        // Depth runs 0..1 as in Direct3D: far / (far - near) = 1000 / 999, and the offset is that
        // times -near. A point at z = 1 gives 0, and one at z = 1000 gives z equal to w.
        EXPECT_NEAR(camera.m_proj.At(2, 2), 1000.0f / 999.0f, 1e-6f);
        EXPECT_EQ(camera.m_proj.At(2, 3), 1.0f);
        EXPECT_NEAR(camera.m_proj.At(3, 2), -1000.0f / 999.0f, 1e-6f);
        EXPECT_EQ(camera.m_proj.At(3, 3), 0.0f);
        // The biased matrix equals one built with far increased by 1: 1001 / (1001 - 1) = 1001 /
        // 1000. Only the depth terms are checked for it.
        EXPECT_NEAR(camera.m_proj_z_biased.At(2, 2), 1001.0f / 1000.0f, 1e-6f);
        EXPECT_NEAR(camera.m_proj_z_biased.At(3, 2), -1001.0f / 1000.0f, 1e-6f);
        EXPECT_EQ(camera.m_projection, camera.m_proj);
    }
}

TEST(Camera, OrthographicProjections) {
    Camera_D3D7 camera(CAMERA_ORTHOGRAPHIC);
    // Near is larger than far here, so depth scales by 1 / (near - far) = 1 / 2000 and is offset
    // by 1000 / 2000 = 0.5, which puts z = 0 in the middle of the depth range.
    camera.m_near = 1000.0f;
    camera.m_far = -1000.0f;
    camera.m_width = 1024.0f;
    camera.m_height = 768.0f;
    camera.SetAspect(1.0f);
    EXPECT_FLOAT_EQ(camera.m_proj.At(0, 0), 2.0f / 1024);
    EXPECT_FLOAT_EQ(camera.m_proj.At(1, 1), 2.0f / 768);
    EXPECT_FLOAT_EQ(camera.m_proj.At(2, 2), 1.0f / 2000);
    EXPECT_FLOAT_EQ(camera.m_proj.At(3, 2), 0.5f);
    // The field starts at its lower left corner, not its centre: x = 0 maps to -1 and x = 1024 to
    // 1024 * 2 / 1024 - 1 = 1.
    EXPECT_EQ(camera.m_proj.At(3, 0), -1.0f);
    EXPECT_EQ(camera.m_proj.At(3, 1), -1.0f);
    // Far goes from -1000 to -999 for the bias, so the span shrinks to 1999 instead of growing as
    // it does for the perspective camera.
    EXPECT_FLOAT_EQ(camera.m_proj_z_biased.At(2, 2), 1.0f / 1999);
    EXPECT_FLOAT_EQ(camera.m_proj_z_biased.At(3, 2), 1000.0f / 1999);
    // The frustum's own projection is GL-style.
    EXPECT_FLOAT_EQ(camera.m_projection.At(2, 2), 0.001f);
    // GL depth spans -1..1, so the scale is 2 / 2000 = 0.001, twice the device's, and the offset
    // vanishes because near and far are opposite numbers.
    EXPECT_FLOAT_EQ(camera.m_projection.At(3, 2), 0.0f);
}

TEST(Camera, ViewFrustumAndAxisFollowPositionAndRotation) {
    Camera_D3D7 camera(CAMERA_ORTHOGRAPHIC);
    // The view adds the position instead of subtracting it. The box around (-4.5, -5.5) lands at
    // (0.5, 0.5), the middle of the field, while the one around (0.5, 0.5) lands at (5.5, 6.5),
    // outside.
    camera.m_position = {5, 6, 0};
    camera.SetAspect(1.0f);
    EXPECT_EQ(camera.m_view.At(3, 0), 5.0f);
    EXPECT_EQ(camera.m_view.At(3, 1), 6.0f);
    EXPECT_EQ(camera.m_view_axis, cVector3(0, 0, 1));
    // The 1 x 1 field moved by -position; depths between -1000 and -1.
    EXPECT_TRUE(camera.m_frustum.Test(BoundingBox::FromBounds({-4.6f, -5.6f, -10}, {-4.4f, -5.4f, -9})));
    EXPECT_FALSE(camera.m_frustum.Test(BoundingBox::FromBounds({0.4f, 0.4f, -10}, {0.6f, 0.6f, -9})));

    camera.m_position = {};
    // A quarter turn about x takes the axis from z onto y. The sign is left open by the fabs.
    camera.m_rotation_x = 1.5707964f;
    camera.SetAspect(1.0f);
    EXPECT_NEAR(camera.m_view_axis.x, 0.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(camera.m_view_axis.y), 1.0f, 1e-6f);
}

// Each input of the matrices, changed after a build, reaches the next one.
TEST(Camera, EveryChangedInputRebuildsTheMatrices) {
    // Every case starts from a new camera, so an earlier change cannot hide a missing one. To
    // guard a new matrix input, add a line here.
    const struct {
        const char* what;
        void (*change)(Camera&);
    } cases[] = {{"kind", [](Camera& c) { c.m_kind = CAMERA_ORTHOGRAPHIC; }},
                 {"near", [](Camera& c) { c.m_near = 2.0f; }},
                 {"far", [](Camera& c) { c.m_far = 500.0f; }},
                 {"field of view", [](Camera& c) { c.m_field_of_view = 60.0f; }},
                 {"rotation x", [](Camera& c) { c.m_rotation_x = 0.5f; }},
                 {"rotation z", [](Camera& c) { c.m_rotation_z = 0.5f; }},
                 {"position x", [](Camera& c) { c.m_position.x = 3.0f; }},
                 {"position y", [](Camera& c) { c.m_position.y = 3.0f; }},
                 {"position z", [](Camera& c) { c.m_position.z = 3.0f; }}};
    for (const auto& c : cases) {
        Camera_D3D7 camera(CAMERA_PERSPECTIVE);
        camera.SetAspect(1.0f);
        const cMatrix4 proj = camera.m_proj, view = camera.m_view;
        // A rebuild with unchanged inputs has to give the same projection, otherwise the
        // comparison after the change would prove nothing.
        camera.SetAspect(1.0f);
        EXPECT_EQ(camera.m_proj, proj) << c.what;
        c.change(camera);
        camera.SetAspect(1.0f);
        // One differing matrix is enough, since some inputs enter only the projection and others,
        // such as rotation and position, the view.
        EXPECT_TRUE(!(camera.m_proj == proj) || !(camera.m_view == view)) << c.what;
    }
    // An orthographic camera's size enters its projection.
    for (float Camera::*size : {&Camera::m_width, &Camera::m_height}) {
        // A new camera for each of the two sizes shows that width and height each matter alone.
        Camera_D3D7 camera(CAMERA_ORTHOGRAPHIC);
        camera.SetAspect(1.0f);
        const cMatrix4 proj = camera.m_proj;
        camera.*size = 640.0f;
        camera.SetAspect(1.0f);
        EXPECT_FALSE(camera.m_proj == proj);
    }
}

// The frustum is built from the view before the device's z flip and from the Direct3D-style projection,
// so a perspective camera culls as if it looked along +z, with its near plane halfway to the near distance.
TEST(Camera, PerspectiveFrustumUsesTheUnflippedView) {
    Camera_D3D7 camera(CAMERA_PERSPECTIVE);
    camera.SetAspect(1.0f);
    // A box of half size 0.01 on the view axis, so that only the near and far planes decide the
    // result.
    const auto at = [](float z) {
        return BoundingBox::FromBounds({-0.01f, -0.01f, z - 0.01f}, {0.01f, 0.01f, z + 0.01f});
    };
    EXPECT_TRUE(camera.m_frustum.Test(at(10)));
    EXPECT_FALSE(camera.m_frustum.Test(at(-10)));
    // The near plane comes from z' + w > 0, with z' = (z - 1) * 1000 / 999 and w = z. That holds
    // from about z = 0.5, hence 0.6 passes and 0.4 does not.
    EXPECT_TRUE(camera.m_frustum.Test(at(0.6f)));
    EXPECT_FALSE(camera.m_frustum.Test(at(0.4f)));
    EXPECT_TRUE(camera.m_frustum.Test(at(999)));
    EXPECT_FALSE(camera.m_frustum.Test(at(1001)));
}

// Up to 3:2 the camera fills the client, even where that stretches the picture. From 16:10 on it
// keeps the full height and a centred 4:3 field: 1680 x 1050 gives width 1050 * 4 / 3 = 1400 and x
// = (1680 - 1400) / 2 = 140.
TEST(CameraViewport, ClientShapes) {
    const cViewRect full{0, 0, 1, 1};
    const struct {
        const char* name;
        float width, height;
        cViewportRect expected;
    } cases[] = {
        {"4:3", 1024, 768, {0, 0, 1024, 768}},      {"5:4", 1280, 1024, {0, 0, 1280, 1024}},
        {"3:2", 1500, 1000, {0, 0, 1500, 1000}},    {"16:10", 1680, 1050, {140, 0, 1400, 1050}},
        {"16:9", 1920, 1080, {240, 0, 1440, 1080}}, {"21:9", 2560, 1080, {560, 0, 1440, 1080}},
    };
    for (const auto& c : cases) {
        const cViewportRect v = CameraViewport(full, 1, 1, c.width, c.height);
        EXPECT_EQ(v.x, c.expected.x) << c.name;
        EXPECT_EQ(v.y, c.expected.y) << c.name;
        EXPECT_EQ(v.width, c.expected.width) << c.name;
        EXPECT_EQ(v.height, c.expected.height) << c.name;
    }
}

// Parts are measured inside the centred 4:3 field, not the whole client. For the strip at 0.9 on
// 2560 x 1080 the field starts at 560 and is 1440 wide, so x = 560 + 0.9 * 1440 = 1856 and the
// width is 144. The rectangle's y grows upward but the viewport's downward, so 0.5..1 is the top
// half, at y = 0.
TEST(CameraViewport, SubRectanglesOnWideClientsScaleOntoTheField) {
    // The right half, and the top-left quarter, of a 1 x 1 camera.
    const struct {
        const char* name;
        cViewRect rect;
        float width, height;
        cViewportRect expected;
    } cases[] = {
        {"right half, 4:3", {0.5f, 0, 1, 1}, 800, 600, {400, 0, 400, 600}},
        {"right half, 16:9", {0.5f, 0, 1, 1}, 1920, 1080, {960, 0, 720, 1080}},
        {"top-left quarter, 16:9", {0, 0.5f, 0.5f, 1}, 1920, 1080, {240, 0, 720, 540}},
        {"narrow strip, 21:9", {0.9f, 0, 1, 1}, 2560, 1080, {1856, 0, 144, 1080}},
    };
    for (const auto& c : cases) {
        const cViewportRect v = CameraViewport(c.rect, 1, 1, c.width, c.height);
        EXPECT_EQ(v.x, c.expected.x) << c.name;
        EXPECT_EQ(v.y, c.expected.y) << c.name;
        EXPECT_EQ(v.width, c.expected.width) << c.name;
        EXPECT_EQ(v.height, c.expected.height) << c.name;
    }
}

TEST_F(CameraTest, ApplySetsViewportViewAndProjection) {
    Camera_D3D7 camera(CAMERA_ORTHOGRAPHIC);
    camera.m_position = {5, 6, 7};
    camera.m_view_rect = {0.5f, 0, 1, 1}; // ignored without keep rectangle
    camera.SetAspect(1.0f);
    // The client changes after the matrices were built, which shows that the viewport is worked
    // out in Apply and not in SetAspect.
    SetClient(1920, 1080);
    camera.Apply(false);
    const D3DVIEWPORT7 viewport = Viewport();
    EXPECT_EQ(viewport.dwX, 240u);
    EXPECT_EQ(viewport.dwWidth, 1440u);
    EXPECT_EQ(viewport.dwHeight, 1080u);
    EXPECT_EQ(viewport.dvMaxZ, 1.0f);
    const cMatrix4 view = Transform(D3DTRANSFORMSTATE_VIEW);
    // Position x and y do not reach the device; z does; the z column is negated.
    EXPECT_EQ(view.At(3, 0), 0.0f);
    EXPECT_EQ(view.At(3, 1), 0.0f);
    EXPECT_EQ(view.At(3, 2), 7.0f);
    EXPECT_EQ(view.At(2, 2), -1.0f);
    EXPECT_EQ(Transform(D3DTRANSFORMSTATE_PROJECTION), camera.m_proj);
    camera.Apply(true);
    EXPECT_EQ(Transform(D3DTRANSFORMSTATE_PROJECTION), camera.m_proj_z_biased);
}

TEST_F(CameraTest, KeptRectangleDrawsIntoItsPartAndScalesTheView) {
    Camera_D3D7 camera(CAMERA_ORTHOGRAPHIC);
    camera.m_keep_rect = 1;
    camera.m_view_rect = {0.5f, 0, 1, 1};
    camera.SetAspect(1.0f);
    SetClient(800, 600);
    camera.Apply(false);
    EXPECT_EQ(Viewport().dwX, 400u);
    EXPECT_EQ(Viewport().dwWidth, 400u);
    const cMatrix4 view = Transform(D3DTRANSFORMSTATE_VIEW);
    // The view stretches the kept part over the whole field: x' = 2x - 1 takes 0.5..1 to 0..1. The
    // full-height y keeps its scale of 1.
    EXPECT_EQ(view.At(0, 0), 2.0f);
    EXPECT_EQ(view.At(3, 0), -1.0f);
    EXPECT_EQ(view.At(1, 1), 1.0f);
}

// What the render queue reads of a camera without applying it is what Apply sets, to the bit.
TEST_F(CameraTest, DeviceTransformsAreWhatApplySets) {
    const struct {
        const char* name;
        uint32_t kind;
        bool keep_rect;
        int client_width, client_height;
        bool z_biased;
    } cases[] = {
        {"orthographic", CAMERA_ORTHOGRAPHIC, false, 1024, 768, false},
        {"orthographic, z biased", CAMERA_ORTHOGRAPHIC, false, 1024, 768, true},
        {"kept rectangle on a wide client", CAMERA_ORTHOGRAPHIC, true, 1920, 1080, false},
        {"perspective", CAMERA_PERSPECTIVE, false, 800, 600, true},
    };
    for (const auto& c : cases) {
        Camera_D3D7 camera(c.kind);
        camera.m_width = 1024.0f;
        camera.m_height = 768.0f;
        camera.m_position = {3, 4, -50};
        camera.m_rotation_x = 0.25f;
        camera.m_keep_rect = c.keep_rect ? 1 : 0;
        camera.m_view_rect = {100.0f, 50.0f, 900.0f, 700.0f};
        camera.SetAspect(1.0f);
        SetClient(c.client_width, c.client_height);
        cCameraTransforms read;
        // Read before Apply is called, so the values cannot be left over from it.
        ASSERT_TRUE(camera.DeviceTransforms(c.z_biased, read)) << c.name;
        camera.Apply(c.z_biased);
        const D3DVIEWPORT7 viewport = Viewport();
        EXPECT_EQ(read.x, viewport.dwX) << c.name;
        EXPECT_EQ(read.y, viewport.dwY) << c.name;
        EXPECT_EQ(read.width, viewport.dwWidth) << c.name;
        EXPECT_EQ(read.height, viewport.dwHeight) << c.name;
        EXPECT_EQ(read.view, Transform(D3DTRANSFORMSTATE_VIEW)) << c.name;
        EXPECT_EQ(read.projection, Transform(D3DTRANSFORMSTATE_PROJECTION)) << c.name;
    }
}

// Covers slot bookkeeping first, then which calls to Apply reach the device.
TEST_F(CameraTest, ManagerSlotsAndApplyingOnlyOnChange) {
    auto manager = std::make_unique<CameraManager>();
    ASSERT_NE(manager->m_default_camera, nullptr);
    EXPECT_EQ(manager->m_default_camera->Get()->m_kind, CAMERA_PERSPECTIVE);
    CameraHandle* a = manager->CreateCamera(CAMERA_ORTHOGRAPHIC);
    CameraHandle* b = manager->CreateCamera(CAMERA_ORTHOGRAPHIC);
    CameraHandle* c = manager->CreateCamera(CAMERA_ORTHOGRAPHIC);
    // Slot 0 belongs to the default camera, so a, b and c take 1, 2 and 3.
    EXPECT_EQ(manager->m_live, (std::vector<uint32_t>{0, 1, 2, 3}));
    manager->DestroyCamera(b);
    manager->DestroyCamera(a);
    // A handle the manager did not create, like a null one, must leave the live list alone.
    CameraHandle foreign(nullptr);
    manager->DestroyCamera(&foreign);
    manager->DestroyCamera(nullptr);
    EXPECT_EQ(manager->m_live, (std::vector<uint32_t>{0, 3}));
    // Freed slots are reused oldest first.
    CameraHandle* d = manager->CreateCamera(CAMERA_ORTHOGRAPHIC);
    CameraHandle* e = manager->CreateCamera(CAMERA_ORTHOGRAPHIC);
    // b left slot 2 before a left slot 1, so 2 is handed out first.
    EXPECT_EQ(manager->m_slots[2], d);
    EXPECT_EQ(manager->m_slots[1], e);

    SetClient(640, 480);
    c->Get()->m_width = 640;
    manager->UpdateViewport();
    EXPECT_EQ(manager->m_viewport_width, 640u);
    EXPECT_EQ(manager->m_viewport_height, 480u);
    // The test never calls SetAspect on this camera: UpdateViewport has to rebuild the live
    // cameras' matrices itself.
    EXPECT_FLOAT_EQ(static_cast<Camera_D3D7*>(c->Get())->m_proj.At(0, 0), 2.0f / 640);
    // Counting starts here, so earlier device calls do not matter.
    D3D7CallLog().clear();
    manager->Apply(c, false);
    manager->Apply(c, false);
    EXPECT_EQ(Calls("SetViewport").size(), 1u);
    // The same camera with the other depth bias is a change, and so is another camera with the
    // same bias. Each costs one more SetViewport.
    manager->Apply(c, true);
    manager->Apply(d, true);
    EXPECT_EQ(Calls("SetViewport").size(), 3u);
    manager->UpdateViewport(); // the next draw applies its camera again
    manager->Apply(d, true);
    EXPECT_EQ(Calls("SetViewport").size(), 4u);
    manager.reset();
}

} // namespace
