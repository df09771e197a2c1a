/*
 * Checks the render system by the calls it issues and the device state it leaves behind. A test
 * creates the system, changes settings or device results through the control block, calls one
 * operation, and then compares the log or reads the state back. The log grows until it is cleared,
 * so tests that count calls clear it between steps. Later tests follow the device through loss,
 * restore and reset, including the order in which dependent objects are told, and the last one
 * covers the error texts.
 */
#include "engine/render/checkdirectxresult.h"
#include "engine/render/indexbufferholder.h"
#include "engine/render/vertexbufferholder.h"
#include "gui/sources/application.h"
#include "render_fixture.h"

namespace {

using RenderSystemTest = RecordingRenderTest;

D3D7Call RS(D3DRENDERSTATETYPE state, DWORD value) {
    return {"SetRenderState", state, value};
}
D3D7Call TSS(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
    return {"SetTextureStageState", stage, state, value};
}

// Compares the whole log in order, so an extra, missing or swapped call fails as surely as a wrong
// value.
TEST_F(RenderSystemTest, DefaultStateBlockInOrder) {
    // Two units give the loop below a first stage and a later one, which differ in their alpha
    // operation.
    D3D7GetControl().texture_units = 2;
    RenderSystem_D3D7& rs = Create();
    rs.SetDefaultStates();

    std::vector<D3D7Call> expected{
        {"SetTransform", D3DTRANSFORMSTATE_WORLD},
        RS(D3DRENDERSTATE_AMBIENT, 0xFF000000),
        RS(D3DRENDERSTATE_ALPHABLENDENABLE, 0),
        RS(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE),
        RS(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE),
        RS(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE),
        RS(D3DRENDERSTATE_LIGHTING, 0),
        RS(D3DRENDERSTATE_NORMALIZENORMALS, 0),
        RS(D3DRENDERSTATE_ZENABLE, 0),
        RS(D3DRENDERSTATE_ZWRITEENABLE, 1),
    };
    for (DWORD i = 0; i < 2; ++i) {
        // Both stages modulate colour, but alpha is modulated at stage 0 and disabled at stage 1.
        // The transform entry names just its slot, so the contents of the matrix are not compared
        // here.
        const std::vector<D3D7Call> stage{
            {"SetTexture", i, 0},
            TSS(i, D3DTSS_MAXANISOTROPY, 1),
            TSS(i, D3DTSS_MAGFILTER, D3DTFG_LINEAR),
            TSS(i, D3DTSS_MINFILTER, D3DTFN_LINEAR),
            TSS(i, D3DTSS_MIPFILTER, D3DTFP_NONE),
            TSS(i, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP),
            TSS(i, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP),
            {"SetTransform", D3DTRANSFORMSTATE_TEXTURE0 + i},
            TSS(i, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2),
            TSS(i, D3DTSS_TEXCOORDINDEX, 0),
            TSS(i, D3DTSS_COLOROP, D3DTOP_MODULATE),
            TSS(i, D3DTSS_ALPHAARG1, D3DTA_TEXTURE),
            TSS(i, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE),
            TSS(i, D3DTSS_ALPHAOP, i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE),
        };
        expected.insert(expected.end(), stage.begin(), stage.end());
    }
    expected.push_back({"SetMaterial"});
    expected.push_back(RS(D3DRENDERSTATE_COLORVERTEX, 0));
    EXPECT_EQ(D3D7CallLog(), expected);

    // The SetMaterial entry in the log carries no values, so the material is read back from the
    // device.
    D3DMATERIAL7 material;
    m_device->GetMaterial(&material);
    EXPECT_FLOAT_EQ(material.ambient.r, 0.6f);
    EXPECT_FLOAT_EQ(material.diffuse.g, 1.0f);
    EXPECT_FLOAT_EQ(material.emissive.a, 1.0f);
    EXPECT_FLOAT_EQ(material.specular.a, 0.0f);
}

// Codes 0 and 1 share a factor, and 11 and 1000 show codes above the last named factor giving zero
// instead of an error.
TEST_F(RenderSystemTest, BlendCodesMapToFactors) {
    const struct {
        uint32_t code;
        D3DBLEND blend;
    } cases[] = {{0, D3DBLEND_ONE},          {1, D3DBLEND_ONE},          {2, D3DBLEND_DESTCOLOR},
                 {3, D3DBLEND_INVDESTCOLOR}, {4, D3DBLEND_SRCALPHA},     {5, D3DBLEND_INVSRCALPHA},
                 {6, D3DBLEND_DESTALPHA},    {7, D3DBLEND_INVDESTALPHA}, {8, D3DBLEND_SRCALPHASAT},
                 {9, D3DBLEND_SRCCOLOR},     {10, D3DBLEND_INVSRCCOLOR}, {11, D3DBLEND_ZERO},
                 {1000, D3DBLEND_ZERO}};
    RenderSystem_D3D7& rs = Create();
    for (const auto& c : cases) {
        // The destination stays at code 4 while the source changes, which shows that both go
        // through the same table without disturbing each other.
        rs.SetBlend(c.code, 4);
        EXPECT_EQ(RenderState(D3DRENDERSTATE_SRCBLEND), c.blend) << c.code;
        EXPECT_EQ(RenderState(D3DRENDERSTATE_DESTBLEND), D3DBLEND_SRCALPHA);
    }
}

TEST_F(RenderSystemTest, FilterModes) {
    const struct {
        uint32_t mode;
        int anisotropy;
        // Mode 2 is the one that depends on the anisotropy setting: at 1 it filters linearly, at 2
        // it switches mag and min to anisotropic, and the mip filter stays linear in both.
        DWORD mag, min, mip;
    } cases[] = {
        {0, 1, D3DTFG_POINT, D3DTFN_POINT, D3DTFP_NONE},
        {1, 1, D3DTFG_LINEAR, D3DTFN_LINEAR, D3DTFP_NONE},
        {2, 1, D3DTFG_LINEAR, D3DTFN_LINEAR, D3DTFP_LINEAR},
        {2, 2, D3DTFG_ANISOTROPIC, D3DTFN_ANISOTROPIC, D3DTFP_LINEAR},
    };
    RenderSystem_D3D7& rs = Create();
    for (const auto& c : cases) {
        g_video_settings.texture_anisotropy = c.anisotropy;
        rs.SetFilter(1, c.mode);
        EXPECT_EQ(StageState(1, D3DTSS_MAGFILTER), c.mag) << c.mode << "/" << c.anisotropy;
        EXPECT_EQ(StageState(1, D3DTSS_MINFILTER), c.min) << c.mode << "/" << c.anisotropy;
        EXPECT_EQ(StageState(1, D3DTSS_MIPFILTER), c.mip) << c.mode << "/" << c.anisotropy;
    }
    // Mode 3 is past the known modes and must leave the device alone. Clearing the log first makes
    // an empty log the proof.
    D3D7CallLog().clear();
    rs.SetFilter(1, 3);
    EXPECT_TRUE(D3D7CallLog().empty());
}

TEST_F(RenderSystemTest, CullAndAddressModes) {
    RenderSystem_D3D7& rs = Create();
    // Mode 3 is out of range and falls back to no culling, unlike an unknown filter mode, which
    // changes nothing.
    const std::pair<uint32_t, DWORD> culls[] = {
        {0, D3DCULL_NONE}, {1, D3DCULL_CW}, {2, D3DCULL_CCW}, {3, D3DCULL_NONE}};
    for (const auto& [mode, cull] : culls) {
        rs.SetCullMode(mode);
        EXPECT_EQ(RenderState(D3DRENDERSTATE_CULLMODE), cull) << mode;
    }
    // The flag means wrap when true and clamp when false. Different values for U and V show that
    // neither call touches the other axis.
    rs.SetAddressU(0, false);
    rs.SetAddressV(0, true);
    EXPECT_EQ(StageState(0, D3DTSS_ADDRESSU), D3DTADDRESS_CLAMP);
    EXPECT_EQ(StageState(0, D3DTSS_ADDRESSV), D3DTADDRESS_WRAP);
}

TEST_F(RenderSystemTest, UnbindTextureOnlyInsideTheStageCount) {
    // With four units the valid stages are 0 to 3, so 4 is the first one refused and 3 the last
    // one accepted.
    D3D7GetControl().texture_units = 4;
    RenderSystem_D3D7& rs = Create();
    for (int stage : {-1, 4, 5, 7})
        rs.UnbindTexture(stage);
    EXPECT_TRUE(Calls("SetTexture").empty());
    rs.UnbindTexture(3);
    EXPECT_EQ(Calls("SetTexture"), (std::vector<D3D7Call>{{"SetTexture", 3, 0}}));
}

TEST_F(RenderSystemTest, AmbientAndClearColourAreTruncated) {
    RenderSystem_D3D7& rs = Create();
    rs.SetAmbient(cColor(0.999f, 0.5f, 0.0f, 1.0f));
    // Truncation shows in both fractional channels: 0.999 * 255 = 254.7 gives FE, and 0.5 * 255 =
    // 127.5 gives 7F, where rounding would give FF and 80.
    EXPECT_EQ(RenderState(D3DRENDERSTATE_AMBIENT), 0xFFFE7F00u);
    // Channels outside 0..1 stay in their own byte.
    rs.SetAmbient(cColor(1.5f, -0.5f, 0.5f, 2.0f));
    // Red 1.5 is held at FF and green -0.5 at 00. Without the limit red would become 382, which
    // needs nine bits and would spill into alpha.
    EXPECT_EQ(RenderState(D3DRENDERSTATE_AMBIENT), 0xFFFF007Fu);
    rs.clear_color = {0.5f, 0.25f, 1.0f, 1.0f};
    rs.d3d_clear_flags = 1;
    rs.BeginFrame();
    // The clear colour is converted in the same way: 0.25 * 255 = 63.75 gives 3F.
    EXPECT_EQ(Calls("Clear"), (std::vector<D3D7Call>{{"Clear", D3DCLEAR_TARGET, 0xFF7F3FFF}}));
    rs.EndFrame();
    D3D7CallLog().clear();
    // With no flags the Clear call is left out altogether, not issued with an empty mask.
    rs.d3d_clear_flags = 0;
    rs.BeginFrame();
    EXPECT_TRUE(Calls("Clear").empty());
    rs.EndFrame();
}

TEST_F(RenderSystemTest, LostSurfaceAtBeginSceneRestoresAndBeginsAgain) {
    RenderSystem_D3D7& rs = Create();
    // Just the first BeginScene reports a lost surface, so the expected trace is a failed begin,
    // one restore and a second begin that succeeds.
    D3D7GetControl().lost_begin_scenes = 1;
    rs.BeginFrame();
    EXPECT_EQ(Calls("BeginScene").size(), 2u);
    EXPECT_EQ(Calls("RestoreAllSurfaces").size(), 1u);
    rs.EndFrame();
}

// Adds a bound vertex buffer and index buffer of three elements each, enough for exactly one
// triangle. The draw calls take their geometry from whatever is bound, so the tests pass just
// ranges and counts.
class DrawColoredTest : public RecordingRenderTest {
protected:
    void SetUp() override {
        RecordingRenderTest::SetUp();
        Create();
        vertices = std::make_unique<VertexBufferHolder>(3, 0);
        vertices->m_buffer->Resize(3);
        indices = std::make_unique<IndexBufferHolder>(3, 0);
        const uint16_t triangle[3] = {0, 1, 2};
        indices->SetIndices(3, triangle, 2);
        vertices->m_buffer->Bind();
        indices->m_buffer->Bind();
    }
    void TearDown() override {
        // The buffers have to go before the base class destroys the system and counts the live
        // device objects.
        vertices.reset();
        indices.reset();
        RecordingRenderTest::TearDown();
    }
    std::unique_ptr<VertexBufferHolder> vertices;
    std::unique_ptr<IndexBufferHolder> indices;
};

// Goes through the four combinations of lighting and blending, since the coloured draw changes
// both for its own use and has to put back whichever value it found.
TEST_F(DrawColoredTest, LeavesLightingBlendAndMaterialSourceAsFound) {
    for (bool lighting : {false, true}) {
        for (bool blend : {false, true}) {
            system->SetLighting(lighting);
            system->SetAlphaBlend(blend);
            // COLOR2 is not the Direct3D default, so finding it after the draw shows that the old
            // value was restored and not merely reset.
            m_device->SetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR2);
            D3D7CallLog().clear();
            system->DrawIndexedColored(false, 0, 0, 3, 0, 1, cColor(1, 0, 0, 0.5f));
            EXPECT_EQ(RenderState(D3DRENDERSTATE_LIGHTING), lighting ? 1u : 0u);
            EXPECT_EQ(RenderState(D3DRENDERSTATE_ALPHABLENDENABLE), blend ? 1u : 0u);
            EXPECT_EQ(RenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE), D3DMCS_COLOR2);
            // The system's own copies have to agree with the device after the draw, not just the
            // device state.
            EXPECT_EQ(system->m_lighting, lighting);
            EXPECT_EQ(system->m_alpha_blend, blend);
            // Alpha of the colour alone when blending had to be switched on.
            EXPECT_EQ(StageState(0, D3DTSS_ALPHAOP), blend ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
            EXPECT_EQ(Calls("DrawIndexedPrimitive"),
                      (std::vector<D3D7Call>{{"DrawIndexedPrimitive", D3DPT_TRIANGLELIST, 3, 3}}));
            D3DMATERIAL7 material;
            m_device->GetMaterial(&material);
            // The colour travels through the material: its red arrives as emissive light, and its
            // alpha through the diffuse part.
            EXPECT_FLOAT_EQ(material.emissive.r, 1.0f);
            EXPECT_FLOAT_EQ(material.diffuse.a, 0.5f);
        }
    }
}

// One triangle takes three indices either way, as a strip (1 + 2) or as a list (1 * 3), so the
// primitive type is what tells the two apart in the log.
TEST_F(DrawColoredTest, DrawIndexedUsesVertexColoursAndStripCounts) {
    system->DrawIndexed(true, 0, 0, 3, 0, 1);
    // Unlike the coloured draw, this one leaves its state set: lighting off and the diffuse colour
    // taken from the vertices.
    EXPECT_EQ(RenderState(D3DRENDERSTATE_LIGHTING), 0u);
    EXPECT_EQ(RenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE), D3DMCS_COLOR1);
    EXPECT_EQ(StageState(0, D3DTSS_COLORARG2), D3DTA_DIFFUSE);
    EXPECT_EQ(Calls("DrawIndexedPrimitive"),
              (std::vector<D3D7Call>{{"DrawIndexedPrimitive", D3DPT_TRIANGLESTRIP, 3, 3}}));
    // A draw past the end of the bound buffers is dropped.
    D3D7CallLog().clear();
    // Two list triangles need 6 indices, but the bound buffer holds 3.
    system->DrawIndexed(false, 0, 0, 3, 0, 2);
    EXPECT_TRUE(Calls("DrawIndexedPrimitive").empty());
}

// Writes each notification with its name into a list shared with other instances, so that the
// order across objects can be checked. Constructing one is enough to be notified; the tests never
// hand it to the system.
class CountingObject : public DeviceObject {
public:
    explicit CountingObject(std::vector<std::string>& events, std::string name)
        : m_events(events), m_name(std::move(name)) {}
    void OnDeviceLost() override { m_events.push_back(m_name + " lost"); }
    void OnDeviceRestore() override { m_events.push_back(m_name + " restore"); }
    // Held by reference, so the list must outlive the object; the test declares it first for that
    // reason.
    std::vector<std::string>& m_events;
    std::string m_name;
};

TEST_F(RenderSystemTest, LostDeviceStateMachine) {
    RenderSystem_D3D7& rs = Create();
    D3D7Control& control = D3D7GetControl();

    // Another program holds exclusive mode. The device is not ready, but nothing needs rebuilding
    // yet, so neither flag is raised and Present must not blit.
    control.cooperative_level = DDERR_NOEXCLUSIVEMODE;
    rs.TestDevice();
    EXPECT_FALSE(rs.m_device_ready);
    EXPECT_FALSE(rs.m_needs_reset);
    rs.Present();
    EXPECT_TRUE(Calls("Blt").empty());

    // Back, but the surfaces cannot be restored yet: a reset is needed.
    control.cooperative_level = DD_OK;
    control.restore_result = DDERR_WRONGMODE;
    rs.TestDevice();
    EXPECT_FALSE(rs.m_device_ready);
    // The flags stay raised until the work is done; a failed restore asks for both a reset and a
    // restore.
    EXPECT_TRUE(rs.m_needs_reset && rs.m_needs_restore);

    // Once surfaces can be restored, the next test of the device makes it ready without a call to
    // Reset, and Present blits again.
    control.restore_result = DD_OK;
    rs.TestDevice();
    EXPECT_TRUE(rs.m_device_ready);
    rs.Present();
    EXPECT_EQ(Calls("Blt").size(), 1u);

    // A desktop mode change under a window needs a reset; under full screen it does not.
    for (bool fullscreen : {false, true}) {
        // Cleared by hand so that each pass shows what TestDevice itself raises, not what the pass
        // before left.
        rs.m_needs_reset = rs.m_needs_restore = false;
        g_video_settings.fullscreen = fullscreen;
        control.cooperative_level = DDERR_WRONGMODE;
        rs.TestDevice();
        EXPECT_FALSE(rs.m_device_ready);
        EXPECT_EQ(rs.m_needs_reset, !fullscreen);
        EXPECT_EQ(rs.m_needs_restore, !fullscreen);
    }
}

TEST_F(RenderSystemTest, ResetFlags) {
    RenderSystem_D3D7& rs = Create();
    std::vector<std::string> events;
    CountingObject a(events, "a"), b(events, "b");

    // Nothing is pending, so the call must notify nobody.
    rs.Reset(2);
    EXPECT_TRUE(events.empty());

    rs.m_needs_restore = true;
    rs.Reset(2);
    // Value 2 with a pending restore notifies the objects in the order of their construction and
    // does not recreate the device.
    EXPECT_EQ(events, (std::vector<std::string>{"a restore", "b restore"}));
    EXPECT_FALSE(rs.m_needs_restore);
    EXPECT_TRUE(Calls("CreateDevice").empty());

    events.clear();
    // Set to false so that the last check shows Reset making the device ready again.
    rs.m_device_ready = false;
    rs.CheckModeChanged(); // windowed without a mode: needs reset and restore
    EXPECT_TRUE(rs.m_needs_reset && rs.m_needs_restore);
    rs.Reset(3);
    // Every object is told of the loss before the first one restores, because the device is
    // replaced in between.
    EXPECT_EQ(events, (std::vector<std::string>{"a lost", "b lost", "a restore", "b restore"}));
    EXPECT_EQ(Calls("CreateDevice").size(), 1u);
    EXPECT_FALSE(rs.m_needs_reset || rs.m_needs_restore);
    EXPECT_TRUE(rs.m_device_ready);
}

TEST_F(RenderSystemTest, PresentBlitsWindowedAndFlipsFullScreen) {
    RenderSystem_D3D7& rs = Create();
    cApplication* app = cApplication::Instance();
    for (bool vsync : {true, false}) {
        D3D7CallLog().clear();
        g_video_settings.vsync = vsync;
        app->m_fullscreen = false;
        rs.Present();
        // A blit does not wait for the display by itself, so vsync in a window shows up as a
        // separate wait before it.
        EXPECT_EQ(Calls("WaitForVerticalBlank").size(), vsync ? 1u : 0u);
        EXPECT_EQ(Calls("Blt").size(), 1u);
    }
    g_video_settings.fullscreen = true;
    // The desktop and the one listed mode are the same, so a full screen mode is there to be
    // chosen.
    D3D7GetControl().desktop = {1024, 768, 32, 60};
    D3D7GetControl().modes = {{1024, 768, 32, 60}};
    rs.CheckModeChanged();
    rs.Reset(3);
    // Without a window the application may not have switched its flag, so the next line sets it
    // for Present to take the flip path.
    ASSERT_TRUE(app->m_fullscreen || !app->m_hwnd);
    app->m_fullscreen = true;
    for (bool vsync : {true, false}) {
        D3D7CallLog().clear();
        g_video_settings.vsync = vsync;
        rs.Present();
        // Full screen vsync lies in the flip flags: DDFLIP_WAIT alone keeps it, and adding
        // DDFLIP_NOVSYNC turns it off.
        EXPECT_EQ(Calls("Flip"), (std::vector<D3D7Call>{{"Flip", DDFLIP_WAIT | (vsync ? 0 : DDFLIP_NOVSYNC)}}));
    }
    // The application is a singleton that outlives this test, so the flag is put back for the
    // tests that follow.
    app->m_fullscreen = false;
}

TEST(CheckDirectXResultTest, Descriptions) {
    EXPECT_EQ(DescribeDirectXResult(DDERR_WRONGMODE),
              "This surface cannot be restored because it was created in a different mode.");
    EXPECT_EQ(DescribeDirectXResult(DDERR_GENERIC), "There is an undefined error condition.");
    EXPECT_EQ(DescribeDirectXResult(E_INVALIDARG), "One or more of the parameters passed to the method are incorrect.");
    EXPECT_EQ(DescribeDirectXResult(DDERR_OUTOFVIDEOMEMORY),
              "DirectDraw does not have enough display memory to perform the operation.");
    EXPECT_EQ(DescribeDirectXResult(DDERR_SURFACELOST),
              "Access to the surface is refused because the surface memory is gone. Call the "
              "IDirectDrawSurface7::Restore method on this surface to restore the memory associated with it.");
    // A code without a text of its own is printed as a signed decimal number.
    EXPECT_EQ(DescribeDirectXResult(-1), "Unknown error (Code: -1)");
    // This is a real Direct3D code, yet it also takes the fallback. The cast fixes the number to
    // 32 signed bits whatever the width of the constant's type.
    EXPECT_EQ(DescribeDirectXResult(D3DERR_INVALIDCALL),
              "Unknown error (Code: " + std::to_string(static_cast<int32_t>(D3DERR_INVALIDCALL)) + ")");
}

} // namespace
