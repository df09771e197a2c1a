/*
 * Builds GUI particle effects from a template system and follows the copy an effect makes: hidden
 * at first, shown and emitting once started, gone from the window when the effect is destroyed.
 * The fixture writes a small particle description to memory and loads it back as the template, so
 * no asset file is needed. Effects in one test share that template, so what an effect changes in
 * its copy must not show in the template.
 */
#include "gui/include/guiparticleeffect.h"

#include "engine/particle/particlesystem.h"
#include "gui_fixture.h"
#include "tools/particles/particlewriter.h"

#include <algorithm>

namespace {

class GUIParticleEffectTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        ParticleFileDescription file;
        file.parameters.pool_size = 16;
        file.parameters.emission_time = 2.0f;
        cMemoryStream bytes;
        ASSERT_TRUE(WriteParticleSystem(file, bytes));
        // Writing leaves the stream at its end, so it is rewound before Load reads the same bytes.
        bytes.Seek(0, SEEK_ORIGIN_BEGIN);
        particle_template = std::make_unique<ParticleSystem>();
        ASSERT_TRUE(particle_template->Load(bytes, "particle", gui->m_camera));
    }
    void TearDown() override {
        // The template was loaded with the GUI's camera, so it goes before the base class tears
        // its part down.
        particle_template.reset();
        GUITest::TearDown();
    }
    static bool Listed(const GUIWindow* window, const ModelInstance* instance) {
        const auto& list = window->m_draw_group.m_instances;
        return std::find(list.begin(), list.end(), instance) != list.end();
    }

    std::unique_ptr<ParticleSystem> particle_template;
};

TEST_F(GUIParticleEffectTest, CopyIsAttachedHiddenAndShownWhenStarted) {
    GUIWindow* window = new GUIWindow("panel", user);
    {
        GUIParticleEffect effect(particle_template.get(), window, 0.5f);
        ASSERT_TRUE(effect.m_particle_system);
        ModelInstance* sprites = effect.m_particle_system->GetInstance();
        ASSERT_NE(sprites, nullptr);
        EXPECT_NE(sprites, particle_template->GetInstance());
        EXPECT_FALSE(sprites->m_flags & INSTANCE_VISIBLE);
        EXPECT_TRUE(Listed(window, sprites));
        EXPECT_EQ(effect.m_particle_system->m_params.emission_time, 0.5f);

        effect.Start(10, 20, 0);
        EXPECT_TRUE(sprites->m_flags & INSTANCE_VISIBLE);
        EXPECT_EQ(effect.m_particle_system->m_position, cVector3(10, 20, 0));
        EXPECT_EQ(effect.m_particle_system->m_emitting, 1);
        // The window's colour reaches the sprites.
        window->SetColor(1, 1, 1, 0.5f);
        EXPECT_EQ(sprites->m_colour.a, 0.5f);
    }
    // The effect has just left its scope. Its destructor has to take the sprites out of both
    // lists, or the window would keep pointers to a destroyed instance.
    EXPECT_TRUE(window->m_draw_group.m_instances.empty());
    EXPECT_TRUE(window->m_visual.m_objects.empty());

    // Without a duration the template's emission time stays; without a template nothing happens.
    GUIParticleEffect kept(particle_template.get(), window, 0.0f);
    EXPECT_EQ(kept.m_particle_system->m_params.emission_time, 2.0f);
    GUIParticleEffect empty(nullptr, window, 1.0f);
    empty.Start(1, 2, 3);
    EXPECT_FALSE(empty.m_particle_system);
}

} // namespace
