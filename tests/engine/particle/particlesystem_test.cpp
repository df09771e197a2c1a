/*
 * Runs particle systems frame by frame from files built in memory and compares counts, positions,
 * colours and sizes with hand-worked values. Parameters are serialized, loaded into a hidden
 * template, and copied into a visible, emitting system, so most tests cover reading and copying as
 * well as simulation. Each Update advances the emitter clock, spawns, moves the particles and
 * writes their sprites in the system's batch. Random draws are seeded, which makes runs
 * repeatable. Systems register with the particle manager, so they have to be destroyed before the
 * graphics fixture is taken down.
 */
#include "engine/particle/particlesystem.h"

#include "engine/camera/cameramanager.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/maths/random.h"
#include "engine/model/spritebatch.h"
#include "engine/model/spritemanager.h"
#include "engine/particle/particlemanager.h"
#include "engine/render/graphicssystem.h"
#include "engine/shaders/shader_fixture.h"
#include "tools/particles/particlewriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// A system that lives long and flies nowhere unless a test says so: one particle per burst at the start.
ParticleParameters Still(uint32_t pool = 16) {
    ParticleParameters p;
    p.pool_size = pool;
    p.emission_time = 1.0f;
    // Only the first emission key is set, so the single particle appears in the first fifth of the
    // emission time and nothing follows it.
    p.emission[0] = 1.0f;
    for (uint32_t k = 0; k < PARTICLE_KEYS; ++k) {
        // A lifetime of 100 seconds is far beyond the few frames the tests run, so particles do
        // not expire unless a test shortens it.
        p.lifetime[k] = 100.0f;
        p.colour[k] = {1, 1, 1, 1};
        p.size[k] = 1.0f;
    }
    p.box_min = {-1, -1, -1};
    p.box_max = {1, 1, 1};
    return p;
}

// Serializes the parameters in the layout of the given version and rewinds, so the stream is ready
// for Load. It returns a value, which is why it uses EXPECT_TRUE and not ASSERT_TRUE.
cMemoryStream FileOf(const ParticleParameters& p, uint32_t version = QVPSF_VERSION) {
    cMemoryStream bytes;
    EXPECT_TRUE(WriteParticleSystem({version, p}, bytes));
    bytes.Seek(0, SEEK_ORIGIN_BEGIN);
    return bytes;
}

class ParticleSystemTest : public ShaderTest {
protected:
    void SetUp() override {
        ShaderTest::SetUp();
        // A fixed seed makes the random draws the same whichever tests ran before.
        SetRandomSeed(0);
    }
    void TearDown() override {
        // Systems take themselves off the manager's list when destroyed, so both vectors are
        // emptied while the manager still exists.
        systems.clear();
        templates.clear();
        ShaderTest::TearDown();
    }

    // A started copy of a template read from the parameters.
    ParticleSystem& Started(const ParticleParameters& p, uint32_t version = QVPSF_VERSION) {
        // Systems are held by pointer so that the returned reference stays valid when a later call
        // grows the vector; some tests keep two systems at once.
        templates.push_back(std::make_unique<ParticleSystem>());
        cMemoryStream file = FileOf(p, version);
        EXPECT_TRUE(templates.back()->Load(file, "particle", nullptr));
        templates.back()->SetVisible(false);
        systems.push_back(std::make_unique<ParticleSystem>(*templates.back()));
        ParticleSystem& system = *systems.back();
        // The copy is made from a hidden template, so it has to be shown and set emitting before
        // Update does anything.
        system.SetVisible(true);
        system.m_emitting = 1;
        return system;
    }
    static bool Loads(cMemoryStream& file) {
        ParticleSystem system;
        return system.Load(file, "particle", nullptr);
    }
    static const Sprite& SpriteOf(ParticleSystem& system, uint32_t particle) {
        // A particle stores the slot of its sprite, and the two indices differ: batches hand out
        // slots from the back, so particle 0 of a pool of 16 does not sit in slot 0.
        return system.m_batch->GetSprite(system.m_pool[particle].sprite);
    }

    std::vector<std::unique_ptr<ParticleSystem>> templates;
    std::vector<std::unique_ptr<ParticleSystem>> systems;
};

TEST_F(ParticleSystemTest, FilesOfEveryVersionAreReadAndBadOnesRefused) {
    struct {
        const char* name;
        uint32_t version;
        // Edits the serialized bytes before loading. The cases rely on little-endian fields: the
        // size at byte 0, the magic at 4, the version at 9, the pool size at 13 and the emission
        // time at 17. Bytes 01 40 00 from 13 make 0x4001 = 16385, one above the limit, and 00 00
        // C0 7F from 17 make 0x7FC00000, a NaN.
        std::function<void(std::vector<uint8_t>&)> damage;
        bool loads;
    } cases[] = {
        {"version 203", 203, nullptr, true},
        {"version 204", 204, nullptr, true},
        {"version 205", 205, nullptr, true},
        {"version 206 reads like 204", 206, nullptr, true},
        {"wrong magic", 205, [](std::vector<uint8_t>& b) { b[4] = 'X'; }, false},
        {"size field not the file's", 205, [](std::vector<uint8_t>& b) { b[0] += 1; }, false},
        {"version 202", 205, [](std::vector<uint8_t>& b) { b[9] = 202; }, false},
        // A 204 file relabelled 205 with its size field matching: shorter than its layout.
        {"shorter than its version", 204, [](std::vector<uint8_t>& b) { b[9] = 205; }, false},
        {"pool above 16384", 205, [](std::vector<uint8_t>& b) { b[13] = 0x01, b[14] = 0x40, b[15] = 0; }, false},
        {"NaN emission time", 205, [](std::vector<uint8_t>& b) { b[17] = 0, b[18] = 0, b[19] = 0xC0, b[20] = 0x7F; },
         false},
    };
    for (const auto& c : cases) {
        cMemoryStream written = FileOf(Still(), c.version);
        std::vector<uint8_t> bytes(written.GetData(), written.GetData() + written.GetSize());
        // An empty std::function tests false, and calling it would throw, so undamaged cases skip
        // this step.
        if (c.damage)
            c.damage(bytes);
        cMemoryStream file;
        file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        file.Seek(0, SEEK_ORIGIN_BEGIN);
        EXPECT_EQ(Loads(file), c.loads) << c.name;
    }
    // Each layout extends the one before: version 204 is 24 bytes longer than 203, and 205 is 48
    // longer than 204. This is why a 204 file relabelled 205 falls short.
    EXPECT_EQ(ParticleFileSize(203), 429u);
    EXPECT_EQ(ParticleFileSize(204), 453u);
    EXPECT_EQ(ParticleFileSize(205), 501u);
}

TEST_F(ParticleSystemTest, TruncatedAndNoisyFilesNeverCrash) {
    cMemoryStream written = FileOf(Still());
    const std::vector<uint8_t> good(written.GetData(), written.GetData() + written.GetSize());
    // Every truncation, with its size field matching, is refused.
    for (uint32_t size = 0; size < good.size(); ++size) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + size);
        // The size field is corrected so that the refusal comes from the missing data and not from
        // a size mismatch. Two bytes are enough because the file is 501 bytes long: 300 is stored
        // as 0x2C, 0x01. Below four bytes there is no whole size field to correct.
        if (size >= 4)
            bytes[0] = static_cast<uint8_t>(size), bytes[1] = static_cast<uint8_t>(size >> 8);
        cMemoryStream file;
        file.Write(bytes.data(), size);
        file.Seek(0, SEEK_ORIGIN_BEGIN);
        EXPECT_FALSE(Loads(file)) << size;
    }
    // Every byte set to noise: whatever loads must run.
    for (size_t i = 13; i < good.size(); ++i) {
        for (uint8_t value : {uint8_t{0xFF}, uint8_t{0x7F}, uint8_t(i * 37)}) {
            std::vector<uint8_t> bytes = good;
            bytes[i] = value;
            cMemoryStream file;
            file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
            file.Seek(0, SEEK_ORIGIN_BEGIN);
            ParticleSystem system;
            // Refusing the file is an acceptable outcome; only accepted files have to survive
            // being run.
            if (!system.Load(file, "particle", nullptr))
                continue;
            system.SetVisible(true);
            system.m_emitting = 1;
            // Five frames of 0.3 s make 1.5 s, which passes the one-second emission time of the
            // undamaged file.
            for (int frame = 0; frame < 5; ++frame)
                system.Update(0.3f);
            EXPECT_LE(system.m_live_count, system.m_pool_size);
        }
    }
}

TEST_F(ParticleSystemTest, SpawnCountsOverTimeForRatesAndBursts) {
    ParticleParameters rate = Still();
    // With interpolation on, the emission keys are rates per second; with it off, they are counts
    // released in one go at the start of their fifth.
    rate.interpolated_emission = 1;
    std::fill(std::begin(rate.emission), std::end(rate.emission), 10.0f);
    ParticleParameters burst = Still();
    burst.emission[0] = 5.0f;
    ParticleParameters absurd = Still(8);
    absurd.interpolated_emission = 1;
    // One frame of 0.1 s would ask for 1e29 particles, more than a 32-bit count can hold, so the
    // number has to be limited to the pool of 8.
    std::fill(std::begin(absurd.emission), std::end(absurd.emission), 1e30f);
    const struct {
        const char* name;
        ParticleParameters p;
        std::vector<uint32_t> live; // after each frame of 0.1 s
    } cases[] = {
        // One per frame; the frame in which the clock reaches the emission time spawns none.
        {"rate 10 per second", rate, {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9}},
        {"burst of 5 in the first fifth", burst, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
        {"absurd rate held to the pool", absurd, {8, 8, 8}},
        {"pool of 0 never spawns", Still(0), {0, 0}},
    };
    for (const auto& c : cases) {
        ParticleSystem& system = Started(c.p);
        for (size_t frame = 0; frame < c.live.size(); ++frame) {
            system.Update(0.1f);
            EXPECT_EQ(system.m_live_count, c.live[frame]) << c.name << " frame " << frame;
        }
    }
}

TEST_F(ParticleSystemTest, GravityAndAFloorBounce) {
    ParticleParameters fall = Still(1);
    fall.gravity_on = 1;
    fall.gravity = 10.0f;
    ParticleSystem& free_fall = Started(fall);
    free_fall.Update(0.1f); // fall speed 1: down by 100 x 1 x 0.1
    EXPECT_FLOAT_EQ(SpriteOf(free_fall, 0).position.z, -10.0f);
    free_fall.Update(0.1f); // fall speed 2
    EXPECT_FLOAT_EQ(SpriteOf(free_fall, 0).position.z, -30.0f);

    // The first step would carry the particle to -10, below the floor at -1. It is put just above
    // the floor instead, its speed factor drops from 1 to 0.5, and its fall speed starts again
    // from zero.
    ParticleParameters bounce = fall;
    bounce.floor_on = 1;
    bounce.floor_height = -1.0f;
    bounce.bounce_factor = 0.5f;
    bounce.minimum_factor = 0.3f;
    bounce.stop_kills = 1;
    ParticleSystem& bouncing = Started(bounce);
    bouncing.Update(0.1f);
    EXPECT_FLOAT_EQ(SpriteOf(bouncing, 0).position.z, -1.0f + 0.0001f);
    EXPECT_FLOAT_EQ(bouncing.m_pool[0].speed_factor, 0.5f);
    EXPECT_EQ(bouncing.m_pool[0].fall_speed, 0.0f);
    EXPECT_EQ(bouncing.m_pool[0].direction, cVector3(0, 0, 1));
    // The direction is interpolated between keys, so the bounce must overwrite the keys too, or
    // the next frame would bring back the old direction.
    EXPECT_EQ(bouncing.m_pool[0].direction_keys[5], cVector3(0, 0, 1));
    // The second bounce halves 0.5 to 0.25, under the minimum of 0.3. The particle is still
    // counted in the frame that kills it and leaves the count in the next Update.
    bouncing.Update(0.1f); // 0.25 is below the minimum: stopped, and killed
    EXPECT_EQ(bouncing.m_pool[0].speed_factor, 0.0f);
    EXPECT_EQ(bouncing.m_live_count, 1u);
    bouncing.Update(0.1f);
    EXPECT_EQ(bouncing.m_live_count, 0u);
    EXPECT_TRUE(bouncing.m_pool[0].dead);
}

TEST_F(ParticleSystemTest, MotionColourAndSizeOverLife) {
    ParticleParameters p = Still(1);
    for (uint32_t k = 0; k < PARTICLE_KEYS; ++k) {
        p.lifetime[k] = 1.0f;
        p.colour[k] = {0.2f * k, 1.0f - 0.2f * k, 0.5f, 1.0f};
        p.size[k] = 1.0f + k;
        p.speed[k] = 2.0f;
    }
    // The length of 3 does not affect the motion: keys are normalised to (1,0,0) and the distance
    // comes from speed alone.
    p.direction[0] = {3, 0, 0}; // the other keys copy key 0
    ParticleSystem& system = Started(p);
    system.m_position = {5, 6, 7};
    system.Update(0.1f); // u = 0.5: keys 0 and 1, half each
    const Particle& particle = system.m_pool[0];
    for (const cVector3& key : particle.direction_keys)
        EXPECT_EQ(key, cVector3(1, 0, 0));
    // This is a reference into the batch, so the checks further down see the values written by
    // later updates.
    const Sprite& sprite = SpriteOf(system, 0);
    EXPECT_FLOAT_EQ(sprite.position.x, 5.0f + 2.0f * 100.0f * 0.1f);
    EXPECT_EQ(sprite.position.y, 6.0f);
    // Halfway between keys 0 and 1, red is (0 + 0.2) / 2 = 0.1, green is (1 + 0.8) / 2 = 0.9 and
    // size is (1 + 2) / 2 = 1.5.
    EXPECT_FLOAT_EQ(sprite.colour.r, 0.1f);
    EXPECT_FLOAT_EQ(sprite.colour.g, 0.9f);
    EXPECT_FLOAT_EQ(sprite.size, 1.5f);
    for (int frame = 0; frame < 5; ++frame)
        system.Update(0.1f); // u = 3: key 3 whole
    EXPECT_FLOAT_EQ(sprite.colour.r, 0.6f);
    EXPECT_FLOAT_EQ(sprite.size, 4.0f);
    for (int frame = 0; frame < 4; ++frame)
        system.Update(0.1f);
    EXPECT_EQ(system.m_live_count, 0u); // age reached its lifetime
}

TEST_F(ParticleSystemTest, SpawnShapesVersionsAndHiding) {
    ParticleParameters origin = Still();
    origin.spawn_shape = SPAWN_AT_ORIGIN;
    ParticleSystem& at_origin = Started(origin);
    at_origin.m_position = {40, 50, 60};
    at_origin.Update(0.1f);
    // This shape ignores the emitter's position and spawns at the world origin, whereas the box
    // below is placed relative to the emitter.
    EXPECT_EQ(SpriteOf(at_origin, 0).position, cVector3(0, 0, 0));

    ParticleParameters box = Still();
    box.spawn_shape = SPAWN_IN_BOX;
    box.emission[0] = 8.0f;
    ParticleSystem& in_box = Started(box);
    in_box.m_position = {40, 50, 60};
    in_box.Update(0.1f);
    for (uint32_t i = 0; i < 8; ++i) {
        const cVector3 offset = SpriteOf(in_box, i).position - in_box.m_position;
        EXPECT_LE(std::fabs(offset.x), 1.0f);
        EXPECT_LE(std::fabs(offset.z), 1.0f);
    }

    // A version 203 file and a 204 file without speed spread move the same, draw for draw.
    ParticleParameters moving = Still();
    moving.emission[0] = 4.0f;
    for (uint32_t k = 0; k < PARTICLE_KEYS; ++k) {
        moving.direction[k] = {1, 2, 3};
        moving.direction_spread[k] = {0.5f, 0.5f, 0.5f};
        moving.speed[k] = 1.0f;
        moving.lifetime_spread[k] = 0.5f;
    }
    SetRandomSeed(7);
    ParticleSystem& old = Started(moving, 203);
    for (int frame = 0; frame < 3; ++frame)
        old.Update(0.1f);
    // The seed is set again before the second system is made, so both consume the same sequence.
    // The positions are compared exactly, so reading either version must lead to the same number
    // of draws in the same order.
    SetRandomSeed(7);
    ParticleSystem& newer = Started(moving, 204);
    for (int frame = 0; frame < 3; ++frame)
        newer.Update(0.1f);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(SpriteOf(old, i).position, SpriteOf(newer, i).position);

    // Hidden: neither the emitter clock nor the particles move.
    const float clock = newer.m_clock;
    const cVector3 where = SpriteOf(newer, 0).position;
    newer.SetVisible(false);
    newer.Update(0.1f);
    EXPECT_EQ(newer.m_clock, clock);
    EXPECT_EQ(SpriteOf(newer, 0).position, where);
}

TEST_F(ParticleSystemTest, SystemsListThemselvesWhileTheyLive) {
    ParticleManager* manager = graphics->m_particle_manager;
    {
        ParticleSystem& system = Started(Still());
        EXPECT_TRUE(manager->m_systems.Contains(&system));
        EXPECT_TRUE(manager->m_systems.Contains(templates.back().get()));
        // The manager updates the started copy by the frame time; the hidden template does nothing.
        manager->Update();
        EXPECT_EQ(templates.back()->m_live_count, 0u);
    }
    // Destroying the systems has to remove them from the manager's list and also give back the
    // sprite batches they drew with.
    systems.clear();
    templates.clear();
    EXPECT_EQ(manager->m_systems.m_live, 0u);
    EXPECT_EQ(graphics->m_sprite_manager->m_batches.m_live, 0u);
}

} // namespace
