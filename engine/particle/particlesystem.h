// ParticleSystem: an emitter of camera-facing sprites. For its emission time after it is started it
// spawns particles at rates or in bursts given by six keys over the span; each particle flies along its
// own randomised directions and speeds over its life, may fall and bounce on a floor, turns, changes
// colour and size and dies when its randomised lifetime is over. The particles are the sprites of the
// system's own batch.
//
// Templates are read from "QVPSF" files (versions 203 to 205; later versions read like 204); the systems
// shown are copies of a template. Every system is in the particle manager's list while it lives.
#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/vector3.h"
#include "engine/model/boundingbox.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CameraHandle;
class ModelInstance;
class ShaderHandle;
class SpriteBatch;
class cStream;

constexpr uint32_t PARTICLE_KEYS = 6;
constexpr uint32_t QVPSF_VERSION = 205;
constexpr uint32_t QVPSF_OLDEST_VERSION = 203;
// File sizes of the three layouts.
constexpr uint32_t QVPSF_SIZE_203 = 429;
constexpr uint32_t QVPSF_SIZE_204 = 453;
constexpr uint32_t QVPSF_SIZE_205 = 501;
// The pool shares the 16-bit indices of one sprite batch.
constexpr uint32_t PARTICLE_POOL_MAX = 16384;
// Emission keys above this many particles (per second or per burst) are held to it.
constexpr float PARTICLE_EMISSION_MAX = 1000000.0f;

// Spawn shapes.
constexpr uint32_t SPAWN_AT_EMITTER = 0;
constexpr uint32_t SPAWN_IN_BOX = 1;
constexpr uint32_t SPAWN_AT_ORIGIN = 2;

// What a particle-system file holds, in file order.
struct ParticleParameters {
    uint32_t pool_size = 0;
    float emission_time = 0.0f;
    uint8_t gravity_on = 0;
    float gravity = 0.0f;
    uint8_t floor_on = 0;
    float floor_height = 0.0f;
    float bounce_factor = 0.0f;
    uint8_t stop_kills = 0;
    float minimum_factor = 0.0f;
    uint8_t interpolated_emission = 0;
    float emission[PARTICLE_KEYS] = {};
    float lifetime[PARTICLE_KEYS] = {};
    float lifetime_spread[PARTICLE_KEYS] = {};
    cVector3 direction[PARTICLE_KEYS];
    cVector3 direction_spread[PARTICLE_KEYS];
    cColor colour[PARTICLE_KEYS];
    float size[PARTICLE_KEYS] = {};
    float speed[PARTICLE_KEYS] = {};
    float speed_spread[PARTICLE_KEYS] = {}; // versions 204 and later
    uint32_t spawn_shape = SPAWN_AT_EMITTER;
    cVector3 box_min;
    cVector3 box_max;
    float spin[PARTICLE_KEYS] = {}; // version 205
    float spin_spread[PARTICLE_KEYS] = {};
};

// The layout size of a version: 0 below the oldest version.
uint32_t ParticleFileSize(uint32_t version);

// Where templates take their shader: the "shader" resource of a name. Until the resource type is
// installed, systems draw without a shader.
using ParticleShaderLookup = ShaderHandle (*)(const std::string& name);
void SetParticleShaderLookup(ParticleShaderLookup lookup);
// The name templates of the "particle" resources are loaded under, and so the shader they take until a
// "particles" resource binds its own; without such a shader they draw untextured, so none is expected.
constexpr const char* PARTICLE_TEMPLATE_NAME = "particle";

struct Particle {
    uint8_t dead = 1;
    uint32_t sprite = 0;
    float lifetime = 0.0f;
    float age = 0.0f;
    cVector3 direction;
    cVector3 direction_keys[PARTICLE_KEYS];
    float speed_keys[PARTICLE_KEYS] = {};
    float spin_keys[PARTICLE_KEYS] = {};
    float speed_factor = 1.0f;
    float fall_speed = 0.0f;
};

class ParticleSystem {
public:
    // An empty system (no pool, no batch) in the particle manager's list; Load makes it a template.
    ParticleSystem();
    // A showable copy of a template: its parameters, a copy of its batch, a fresh pool, not emitting.
    explicit ParticleSystem(const ParticleSystem& source);
    ParticleSystem& operator=(const ParticleSystem&) = delete;
    // Deletes the batch, leaves the particle manager's list.
    virtual ~ParticleSystem();

    // Reads a "QVPSF" stream; the name gives the shader, and the messages unless a document is named. A
    // refused file logs an error and leaves the system without pool and batch, so it never updates or draws.
    bool Load(cStream& stream, const std::string& name, CameraHandle* camera, const std::string& document = "");

    // One step by the timer manager's frame time; nothing while the batch instance is not visible.
    void Update();
    void Update(float dt);

    ModelInstance* GetInstance() const;
    void SetShader(const ShaderHandle& shader);
    void SetVisible(bool visible);

    ParticleParameters m_params;
    SpriteBatch* m_batch = nullptr; // owned, listed in the sprite manager
    float m_clock = 0.0f;
    uint8_t m_emitting = 0;
    float m_accumulator = 0.0f;
    std::deque<uint32_t> m_free; // taken from and returned to the back
    uint32_t m_pool_size = 0;
    std::vector<Particle> m_pool;
    uint32_t m_live_count = 0;
    int32_t m_segment = -1;
    cVector3 m_position;
    BoundingBox m_box; // the emitter box, untransformed

private:
    // The pool of dead records; index 0 is taken first.
    void MakePool();
    void Emit(float dt);
    void Spawn(float lifetime, float spread);
    // Moves a live particle; false when it died.
    bool Move(Particle& particle, float dt);
};
