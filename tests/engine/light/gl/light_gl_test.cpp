// Lit quads on the OpenGL device against the Direct3D 7 lighting equation: colour = material emissive +
// material ambient x ambient state + per light, attenuation x spot factor x (material ambient x light
// ambient + material diffuse x light diffuse x max(N.L, 0)); vertex colours are not used while
// COLORVERTEX is off.
#include "engine/light/light_d3d7.h"
#include "engine/support/gl_scene_fixture.h"

#include <cmath>

namespace {

class LightGlTest : public GlSceneTest {
protected:
    void SetUp() override {
        GlSceneTest::SetUp();
        IdentityTransforms();
        m_device->SetRenderState(D3DRENDERSTATE_LIGHTING, TRUE);
    }
    static void Material(const D3DCOLORVALUE& ambient, const D3DCOLORVALUE& diffuse) {
        D3DMATERIAL7 material;
        material.ambient = ambient;
        material.diffuse = diffuse;
        material.emissive = {0, 0, 0, 1};
        m_device->SetMaterial(&material);
    }
};

TEST_F(LightGlTest, DirectionalLightFollowsTheCosineAndAddsNoLightModelAmbient) {
    Material({1, 1, 1, 1}, {1, 1, 1, 1});
    Light_D3D7 light(0);
    light.m_enabled = 1;
    light.m_kind = LIGHT_DIRECTIONAL;
    light.m_diffuse = cColor(1, 1, 1, 1);
    const float angle = 1.0471976f; // 60 degrees from the normal: N.L = 0.5
    light.m_direction = {0, std::sin(angle), std::cos(angle)};
    const struct {
        float ambient;
        int expected;
    } cases[] = {{0.0f, 128}, {0.25f, 191}};
    for (const auto& c : cases) {
        rs->SetAmbient(cColor(c.ambient, c.ambient, c.ambient, 1));
        Frame([&] {
            light.Apply();
            DrawQuad(Quad(-1, -1, 1, 1, 0.5f, 0xFFFF0000));
        });
        const uint32_t pixel = Pixel(W / 2, H / 2);
        EXPECT_NEAR(Red(pixel), c.expected, 2) << c.ambient;
        EXPECT_NEAR(Green(pixel), c.expected, 2) << c.ambient; // the vertex colour (red) is not used
    }
    // A light behind the surface adds nothing.
    rs->SetAmbient(cColor(0, 0, 0, 1));
    light.m_direction = {0, 0, -1};
    Frame([&] {
        light.Apply();
        DrawQuad(Quad(-1, -1, 1, 1, 0.5f));
    });
    EXPECT_EQ(Pixel(W / 2, H / 2), 0u);
}

TEST_F(LightGlTest, PointLightAttenuatesWithDistance) {
    Material({0, 0, 0, 1}, {1, 1, 1, 1});
    rs->SetAmbient(cColor(0, 0, 0, 1));
    Light_D3D7 light(1);
    light.m_enabled = 1;
    light.m_kind = LIGHT_POINT;
    light.m_diffuse = cColor(1, 1, 1, 1);
    light.m_position = {0, 0, -1.5f}; // 2 in front of the quad: every corner lies sqrt(6) away
    const struct { float a0, a1, a2; } cases[] = {{1, 0, 0}, {0.5f, 0, 0.1f}, {0, 0.5f, 0}};
    for (const auto& c : cases) {
        light.m_attenuation[0] = c.a0;
        light.m_attenuation[1] = c.a1;
        light.m_attenuation[2] = c.a2;
        Frame([&] {
            light.Apply();
            DrawQuad(Quad(-1, -1, 1, 1, 0.5f));
        });
        const float d = std::sqrt(6.0f);
        const float lit = (2.0f / d) / (c.a0 + c.a1 * d + c.a2 * d * d);
        EXPECT_NEAR(Red(Pixel(W / 2, H / 2)), std::min(1.0f, lit) * 255.0f, 2.5f) << c.a0 << " " << c.a1 << " " << c.a2;
    }
}

TEST_F(LightGlTest, SpotLightWithEqualConesHasAHardEdge) {
    // The light's ambient part shows the spot factor alone: 1 inside the cone, 0 outside.
    Material({1, 1, 1, 1}, {0, 0, 0, 1});
    rs->SetAmbient(cColor(0, 0, 0, 1));
    Light_D3D7 light(2);
    light.m_enabled = 1;
    light.m_kind = LIGHT_SPOT;
    light.m_ambient = cColor(1, 1, 1, 1);
    light.m_position = {0, 0, -0.5f}; // 1 in front of the quads
    light.m_direction = {0, 0, 1};
    light.m_attenuation[0] = 1.0f;
    light.m_spot_angle = 1.0471976f; // 60 degrees: the edge lies 30 degrees off the axis
    Frame([&] {
        light.Apply();
        DrawQuad(Quad(0.37f, -0.06f, 0.5f, 0.06f, 0.5f)); // 20 to 27 degrees off the axis
        DrawQuad(Quad(0.65f, -0.06f, 0.8f, 0.06f, 0.5f)); // 33 to 39 degrees
        DrawQuad(Quad(-0.1f, -0.06f, 0.1f, 0.06f, 0.5f)); // on the axis
    });
    const auto column = [](float x) { return static_cast<int>((x + 1.0f) * 0.5f * W); };
    EXPECT_NEAR(Red(Pixel(column(0.435f), H / 2)), 255, 2);
    EXPECT_EQ(Pixel(column(0.725f), H / 2), 0u);
    EXPECT_NEAR(Red(Pixel(column(0.0f), H / 2)), 255, 2);
}

} // namespace
