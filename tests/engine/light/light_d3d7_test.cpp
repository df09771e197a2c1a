/*
 * Checks what light objects write to the Direct3D 7 device. A test fills the fields of a light,
 * calls Apply on it or on the light manager, and reads the device light, its enable flag or the
 * render states back. The index given to a light's constructor names the device light it drives.
 * Singletons are created after the base fixture is up and destroyed before it goes down.
 */
#include "engine/light/light_d3d7.h"

#include "engine/light/lightmanager.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/render_fixture.h"

#include <cmath>

namespace {

// The flag starts at FALSE, so a call that writes nothing reads as a light that is off.
bool Enabled(DWORD index) {
    BOOL enabled = FALSE;
    m_device->GetLightEnable(index, &enabled);
    return enabled != FALSE;
}

class LightTest : public RecordingRenderTest {
protected:
    void SetUp() override {
        RecordingRenderTest::SetUp();
        InitSingletonList();
        Create();
    }
    void TearDown() override {
        DestroyAllSingletons();
        RecordingRenderTest::TearDown();
    }
    static D3DLIGHT7 DeviceLight(DWORD index) {
        D3DLIGHT7 light;
        EXPECT_EQ(m_device->GetLight(index, &light), D3D_OK);
        return light;
    }
};

TEST_F(LightTest, EachKindSetsItsDirect3DLight) {
    const struct {
        uint32_t kind;
        DWORD type;
    } cases[] = {{LIGHT_DIRECTIONAL, D3DLIGHT_DIRECTIONAL}, {LIGHT_SPOT, D3DLIGHT_SPOT}, {LIGHT_POINT, D3DLIGHT_POINT}};
    for (const auto& c : cases) {
        // The light lives for one pass of the loop, so its destructor has run before the check
        // after the loop.
        Light_D3D7 light(2);
        light.m_enabled = 1;
        light.m_kind = c.kind;
        light.m_position = {1, 2, 3};
        light.m_direction = {0, 0, 1};
        light.m_diffuse = cColor(1, 0.5f, 0.25f, 1);
        light.m_attenuation[1] = 0.5f;
        light.m_spot_angle = 0.8f;
        light.Apply();
        const D3DLIGHT7 set = DeviceLight(2);
        EXPECT_EQ(set.dltType, c.type);
        // The square root of FLT_MAX, about 1.8e19, is the largest range Direct3D 7 accepts,
        // because it squares the range.
        EXPECT_FLOAT_EQ(set.dvRange, std::sqrt(FLT_MAX));
        EXPECT_EQ(set.dcvDiffuse.g, 0.5f);
        EXPECT_TRUE(Enabled(2));
        if (c.kind == LIGHT_DIRECTIONAL) {
            EXPECT_EQ(set.dvDirection.z, 1.0f);
            // The 0.5 set above must not reach a directional light, which has no distance to
            // attenuate over.
            EXPECT_EQ(set.dvAttenuation1, 0.0f);
        } else {
            EXPECT_EQ(set.dvPosition.y, 2.0f);
            EXPECT_EQ(set.dvAttenuation1, 0.5f);
        }
        if (c.kind == LIGHT_SPOT) {
            // The one angle serves as both inner and outer cone, which leaves no band between them
            // for the falloff to act in.
            EXPECT_EQ(set.dvTheta, 0.8f);
            EXPECT_EQ(set.dvPhi, 0.8f);
            EXPECT_EQ(set.dvFalloff, 1.0f);
        }
    }
    // Destroying a light switched its device light off.
    EXPECT_FALSE(Enabled(2));
}

TEST_F(LightTest, DisabledLightSwitchesTheDeviceLightOff) {
    Light_D3D7 light(1);
    light.m_enabled = 1;
    light.Apply();
    EXPECT_TRUE(Enabled(1));
    light.m_enabled = 0;
    // Forgets the SetLight of the first Apply, so the empty list below speaks for the disabled
    // Apply alone.
    D3D7CallLog().clear();
    light.Apply();
    EXPECT_FALSE(Enabled(1));
    EXPECT_TRUE(Calls("SetLight").empty());
}

// The graphics system makes its own render system on the recording device.
class LightManagerTest : public RecordingRenderTest {
protected:
    void SetUp() override {
        RecordingRenderTest::SetUp();
        InitSingletonList();
        ASSERT_NE(GraphicsSystem::Instance(), nullptr);
    }
    void TearDown() override {
        DestroyAllSingletons();
        RecordingRenderTest::TearDown();
    }
};

TEST_F(LightManagerTest, ManagerSetsAmbientAndLightsAndConsumesTheChange) {
    LightManager& manager = *GraphicsSystem::Existing()->m_light_manager;
    auto* light = new Light_D3D7(0);
    light->m_enabled = 1;
    manager.m_slots.push_back(new LightHandle(light));
    manager.m_live.push_back(0);
    manager.m_ambient = cColor(0.5f, 0.25f, 0, 1);
    manager.Apply();
    EXPECT_EQ(RenderState(D3DRENDERSTATE_AMBIENT), PackColorTruncated(manager.m_ambient));
    EXPECT_TRUE(Enabled(0));
    // Switching lighting off leaves the pending change at 1; switching it on consumes it. A change
    // made while lighting is off is therefore not lost.
    GraphicsSystem::Existing()->m_lights_changed = 1;
    manager.Enable(false);
    EXPECT_EQ(RenderState(D3DRENDERSTATE_LIGHTING), 0u);
    EXPECT_EQ(GraphicsSystem::Existing()->m_lights_changed, 1);
    manager.Enable(true);
    EXPECT_EQ(RenderState(D3DRENDERSTATE_LIGHTING), 1u);
    EXPECT_EQ(GraphicsSystem::Existing()->m_lights_changed, 0);
}

} // namespace
