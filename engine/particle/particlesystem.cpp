/*
 * Reads particle templates, copies them and steps their particles as sprites of a batch. Load
 * checks the header and the layout, fills a local parameter set and then replaces batch and pool;
 * the copy constructor clones the batch and starts with a fresh pool. Update advances the emission
 * clock, lets Emit work out how many particles are owed and Spawn them, and then has Move age and
 * displace the live ones. m_free holds the indices of dead records: Spawn takes one once its
 * sprite exists, and Update returns it when Move reports a death.
 */
#include "engine/particle/particlesystem.h"

#include "engine/core/files/stream.h"
#include "engine/core/log/logger.h"
#include "engine/core/maths/random.h"
#include "engine/core/timermanager.h"
#include "engine/model/spritebatch.h"
#include "engine/model/spritemanager.h"
#include "engine/particle/particlemanager.h"
#include "engine/render/graphicssystem.h"
#include "engine/shaders/shader.h"
#include "engine/shaders/shaderhandle.h"

#include <cmath>
#include <cstring>

namespace {

// Four bytes of file size, the five letters of the tag and four bytes of version: 4 + 5 + 4 = 13.
constexpr uint32_t HEADER_SIZE = 13;
constexpr float DIRECTION_KEY_MIN = 0.05f;

ParticleShaderLookup g_shader_lookup = nullptr;

// Little-endian fields of a file body; the caller has checked that the layout fits.
class BodyReader {
public:
    // Keeps a reference, so the vector must outlive the reader. Reads are not bounds-checked.
    explicit BodyReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    uint32_t U32() {
        // The first byte is the lowest: 01 02 00 00 gives 0x0201, which is 513.
        uint32_t value = uint32_t{m_bytes[m_at]} | uint32_t{m_bytes[m_at + 1]} << 8 |
                         uint32_t{m_bytes[m_at + 2]} << 16 | uint32_t{m_bytes[m_at + 3]} << 24;
        m_at += 4;
        return value;
    }
    uint8_t Byte() { return m_bytes[m_at++]; }
    float F32() {
        const uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, 4);
        // Once false it stays false, so a single check after the last read covers all the floats.
        m_finite = m_finite && std::isfinite(value);
        return value;
    }
    cVector3 Vector() {
        // The reads must follow file order. Declarators and braced lists are evaluated left to
        // right; function arguments in parentheses would not guarantee that.
        const float x = F32(), y = F32();
        return {x, y, F32()};
    }
    cColor Colour() {
        const float r = F32(), g = F32(), b = F32();
        return {r, g, b, F32()};
    }
    void Keys(float* keys) {
        for (uint32_t k = 0; k < PARTICLE_KEYS; ++k)
            keys[k] = F32();
    }
    bool AllFinite() const { return m_finite; }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
    bool m_finite = true;
};

// The key segment of u (0 to 5) and the fraction within it; out-of-range and NaN spans are held to the keys.
struct KeySpan {
    uint32_t k = 0;
    uint32_t next = 1;
    float f = 0.0f;
    float w = 1.0f;
};
KeySpan SpanOf(float u) {
    KeySpan span;
    // False for NaN too, which leaves the defaults: key 0 at full weight.
    if (u > 0.0f) {
        // Testing against 5 first keeps large or infinite values out of the integer conversion.
        // For example, u = 1.5 gives k = 1 and f = 0.5, halfway between keys 1 and 2.
        span.k = u >= 5.0f ? 5u : static_cast<uint32_t>(u);
        span.f = std::fmin(u - static_cast<float>(span.k), 1.0f);
    }
    // Key 5 has no successor, so its span wraps to key 0; at u = 5 exactly f is 0 and key 5 counts
    // alone.
    span.next = span.k + 1 == PARTICLE_KEYS ? 0 : span.k + 1;
    span.w = 1.0f - span.f;
    return span;
}

float Blend(const float* keys, const KeySpan& s) {
    return keys[s.k] * s.w + keys[s.next] * s.f;
}
cVector3 Blend(const cVector3* keys, const KeySpan& s) {
    return keys[s.k] * s.w + keys[s.next] * s.f;
}

// Normalised; a vector shorter than 0.00001 stays as it is.
cVector3 Normalised(cVector3 v) {
    const float length = std::sqrt(cVector3::Dot(v, v));
    if (length < 0.00001f)
        return v;
    return v * (1.0f / length);
}

float Length(const cVector3& v) {
    return std::sqrt(cVector3::Dot(v, v));
}

} // namespace

uint32_t ParticleFileSize(uint32_t version) {
    if (version < QVPSF_OLDEST_VERSION)
        return 0;
    // The 203 body takes 416 bytes, 429 with the header. Six speed spreads add 24 for 453, and
    // twelve spin values add 48 more for 501.
    if (version == 203)
        return QVPSF_SIZE_203;
    return version == 205 ? QVPSF_SIZE_205 : QVPSF_SIZE_204;
}

void SetParticleShaderLookup(ParticleShaderLookup lookup) {
    g_shader_lookup = lookup;
}

ParticleSystem::ParticleSystem() {
    if (ParticleManager* manager = ParticleManager::Existing())
        manager->m_systems.Add(this);
}

ParticleSystem::ParticleSystem(const ParticleSystem& source)
    : m_params(source.m_params), m_pool_size(source.m_pool_size), m_box(source.m_box) {
    if (ParticleManager* manager = ParticleManager::Existing())
        manager->m_systems.Add(this);
    SpriteManager* sprites = SpriteManager::Existing();
    // Without a source batch or a sprite manager the copy has no batch and an empty pool, though
    // m_pool_size is copied; Update returns before it touches the pool.
    if (source.m_batch && sprites)
        m_batch = sprites->CloneBatch(*source.m_batch);
    if (m_batch)
        MakePool();
}

ParticleSystem::~ParticleSystem() {
    // A batch the sprite manager no longer lists went with the graphics system.
    if (SpriteManager* sprites = SpriteManager::Existing())
        sprites->DestroyBatch(m_batch);
    m_batch = nullptr;
    // Leaving the list keeps the manager from updating a destroyed system.
    if (ParticleManager* manager = ParticleManager::Existing())
        manager->m_systems.Remove(this);
}

bool ParticleSystem::Load(cStream& stream, const std::string& name, CameraHandle* camera, const std::string& document) {
    const char* shown = document.empty() ? name.c_str() : document.c_str();
    m_box = BoundingBox();
    const uint32_t stream_size = stream.GetSize();
    std::vector<uint8_t> header(HEADER_SIZE);
    // The first header field must equal the real stream size, so a truncated or extended file is
    // refused here.
    if (stream.Read(header.data(), HEADER_SIZE) != HEADER_SIZE || std::memcmp(&header[4], "QVPSF", 5) != 0 ||
        BodyReader(header).U32() != stream_size) {
        QV_LOG_ERROR("Incorrect \"%s\" file format", shown);
        return false;
    }
    const uint32_t version =
        uint32_t{header[9]} | uint32_t{header[10]} << 8 | uint32_t{header[11]} << 16 | uint32_t{header[12]} << 24;
    if (version < QVPSF_OLDEST_VERSION) {
        QV_LOG_ERROR("Incorrect \"%s\" format version, current is %i\n", shown, QVPSF_VERSION);
        return false;
    }
    // The file must hold its version's whole layout.
    const uint32_t layout = ParticleFileSize(version);
    std::vector<uint8_t> body(layout - HEADER_SIZE);
    // A stream longer than the layout is accepted and its remaining bytes are not read.
    if (stream_size < layout || stream.Read(body.data(), static_cast<uint32_t>(body.size())) != body.size()) {
        QV_LOG_ERROR("Incorrect \"%s\" file format", shown);
        return false;
    }

    // Filled locally, so that a refusal below leaves m_params as it was.
    ParticleParameters p;
    BodyReader in(body);
    p.pool_size = in.U32();
    p.emission_time = in.F32();
    p.gravity_on = in.Byte();
    p.gravity = in.F32();
    p.floor_on = in.Byte();
    p.floor_height = in.F32();
    p.bounce_factor = in.F32();
    p.stop_kills = in.Byte();
    p.minimum_factor = in.F32();
    p.interpolated_emission = in.Byte();
    in.Keys(p.emission);
    in.Keys(p.lifetime);
    in.Keys(p.lifetime_spread);
    for (cVector3& key : p.direction)
        key = in.Vector();
    for (cVector3& key : p.direction_spread)
        key = in.Vector();
    for (cColor& key : p.colour)
        key = in.Colour();
    in.Keys(p.size);
    in.Keys(p.speed);
    // Older files lack these keys, and their spreads stay zero.
    if (version >= 204)
        in.Keys(p.speed_spread);
    p.spawn_shape = in.U32();
    p.box_min = in.Vector();
    p.box_max = in.Vector();
    // An exact test, since later versions are read with the 204 layout, which has no spin.
    if (version == 205) {
        in.Keys(p.spin);
        in.Keys(p.spin_spread);
    }
    if (!in.AllFinite()) {
        QV_LOG_ERROR("Incorrect \"%s\" file format", shown);
        return false;
    }
    // Too large a pool refuses the file, while too high an emission key is lowered and the load
    // goes on.
    if (p.pool_size > PARTICLE_POOL_MAX) {
        QV_LOG_ERROR("Particle system \"%s\" has %u particles, more than %u", shown, p.pool_size, PARTICLE_POOL_MAX);
        return false;
    }
    for (float& rate : p.emission) {
        if (rate > PARTICLE_EMISSION_MAX) {
            QV_LOG_ERROR("Particle system \"%s\": emission %f held to %f", shown, rate, PARTICLE_EMISSION_MAX);
            rate = PARTICLE_EMISSION_MAX;
        }
    }

    GraphicsSystem* graphics = GraphicsSystem::Instance();
    if (!graphics || !graphics->m_sprite_manager)
        return false;
    // Nothing below can refuse the file, so the new parameters, batch and pool replace the earlier
    // ones together.
    m_params = p;
    m_pool_size = p.pool_size;
    m_box.SetBounds(p.box_min, p.box_max);
    const ShaderHandle shader = g_shader_lookup ? g_shader_lookup(name) : ShaderHandle();
    if (m_batch)
        graphics->m_sprite_manager->DestroyBatch(m_batch);
    m_batch = graphics->m_sprite_manager->CreateBatch(shader, m_pool_size, camera);
    MakePool();
    return true;
}

// Also resets the emission state. Indices are pushed downwards, so a pool of 3 gives 2, 1, 0 and
// the back yields 0 first. Segment -1 matches no key, which lets the first burst fire.
void ParticleSystem::MakePool() {
    m_pool.assign(m_pool_size, Particle{});
    m_free.clear();
    for (uint32_t i = m_pool_size; i-- > 0;)
        m_free.push_back(i);
    m_clock = 0.0f;
    m_emitting = 0;
    m_accumulator = 0.0f;
    m_live_count = 0;
    m_segment = -1;
    m_position = {0, 0, 0};
}

ModelInstance* ParticleSystem::GetInstance() const {
    return m_batch ? m_batch->GetInstance() : nullptr;
}

void ParticleSystem::SetShader(const ShaderHandle& shader) {
    if (m_batch)
        m_batch->SetShader(shader);
}

void ParticleSystem::SetVisible(bool visible) {
    if (m_batch)
        m_batch->SetVisible(visible);
}

void ParticleSystem::Update() {
    cTimerManager* timers = cTimerManager::Instance();
    Update(timers ? timers->m_frame_time : 0.0f);
}

void ParticleSystem::Update(float dt) {
    // A hidden system is frozen: neither its clock nor its particles' ages advance.
    if (!m_batch || !m_batch->IsVisible())
        return;
    if (!std::isfinite(dt) || dt < 0.0f)
        dt = 0.0f;
    if (m_emitting) {
        m_clock += dt;
        // Tested before Emit, so the step that reaches the end emits nothing, and a zero emission
        // time stops here instead of becoming a divisor.
        if (m_clock >= m_params.emission_time) {
            m_clock = 0.0f;
            m_segment = -1;
            m_emitting = 0;
        }
    }
    if (m_emitting)
        Emit(dt);
    // Moving comes after emission, so particles spawned in this step are already aged and moved by
    // dt.
    uint32_t live = 0;
    for (uint32_t i = 0; i < m_pool_size; ++i) {
        Particle& particle = m_pool[i];
        if (particle.dead)
            continue;
        if (!Move(particle, dt)) {
            m_free.push_back(i);
            continue;
        }
        ++live;
    }
    m_live_count = live;
}

void ParticleSystem::Emit(float dt) {
    const ParticleParameters& p = m_params;
    const KeySpan span = SpanOf(m_clock / p.emission_time * 5.0f);
    float lifetime, spread;
    if (p.interpolated_emission) {
        // Keys are rates per second here: halfway between 20 and 40 the rate is 30, and a step of
        // 0.1 adds 3 particles. Fractions stay in the accumulator for later steps.
        m_accumulator += dt * Blend(p.emission, span);
        lifetime = Blend(p.lifetime, span);
        spread = Blend(p.lifetime_spread, span);
    } else {
        // Keys are burst sizes here, added once when the clock enters a new segment and not again
        // while it stays there.
        if (static_cast<int32_t>(span.k) != m_segment)
            m_accumulator += p.emission[span.k];
        lifetime = p.lifetime[span.k];
        spread = p.lifetime_spread[span.k];
    }
    // Never more owed than the pool can take at once; the count is converted only within it.
    uint32_t n = 0;
    if (m_accumulator >= 1.0f) {
        // With a pool of 100 and 250 owed, n is 101 and the 149 left are held to 100. With 2.7
        // owed, n is 2 and 0.7 is carried over.
        const float most = static_cast<float>(m_pool_size) + 1.0f;
        n = m_accumulator >= most ? m_pool_size + 1 : static_cast<uint32_t>(m_accumulator);
        m_accumulator -= static_cast<float>(n);
        m_accumulator = std::fmin(m_accumulator, static_cast<float>(m_pool_size));
    }
    for (uint32_t i = 0; i < n && !m_free.empty(); ++i)
        Spawn(lifetime, spread);
    m_segment = static_cast<int32_t>(span.k);
}

void ParticleSystem::Spawn(float lifetime, float spread) {
    const ParticleParameters& p = m_params;
    // Looked at but not popped, because adding the sprite can still fail.
    const uint32_t index = m_free.back();
    cVector3 position = m_position;
    // The box is relative to the emitter position, while the origin shape ignores that position.
    // Other values spawn at the emitter.
    if (p.spawn_shape == SPAWN_IN_BOX) {
        const float x = RandomRange(m_box.m_local_min.x, m_box.m_local_max.x);
        const float y = RandomRange(m_box.m_local_min.y, m_box.m_local_max.y);
        const float z = RandomRange(m_box.m_local_min.z, m_box.m_local_max.z);
        position = m_position + cVector3(x, y, z);
    } else if (p.spawn_shape == SPAWN_AT_ORIGIN) {
        position = {0, 0, 0};
    }
    const uint32_t sprite = m_batch->AddSprite(position, p.size[0], p.colour[0]);
    if (sprite == SPRITE_NONE)
        return; // the batch is full: the record stays free
    m_free.pop_back();
    Particle& particle = m_pool[index];
    particle.dead = 0;
    particle.sprite = sprite;
    particle.lifetime = RandomSpread(lifetime, spread);
    particle.age = 0.0f;
    particle.direction = {0, 0, 0};
    for (uint32_t k = 0; k < PARTICLE_KEYS; ++k) {
        cVector3& key = particle.direction_keys[k];
        // A key with both direction and spread near zero repeats the one before it, so the
        // particle flies straight on. Key 0 has no predecessor and is always drawn at random. A
        // larger spread alone is enough for a new direction.
        if (k > 0 && Length(p.direction[k]) < DIRECTION_KEY_MIN && Length(p.direction_spread[k]) < DIRECTION_KEY_MIN) {
            key = particle.direction_keys[k - 1];
        } else {
            key.x = RandomSpread(p.direction[k].x, p.direction_spread[k].x);
            key.y = RandomSpread(p.direction[k].y, p.direction_spread[k].y);
            key.z = RandomSpread(p.direction[k].z, p.direction_spread[k].z);
        }
        key = Normalised(key);
    }
    for (uint32_t k = 0; k < PARTICLE_KEYS; ++k)
        particle.speed_keys[k] = RandomSpread(p.speed[k], p.speed_spread[k]);
    for (uint32_t k = 0; k < PARTICLE_KEYS; ++k)
        particle.spin_keys[k] = RandomSpread(p.spin[k], p.spin_spread[k]);
    particle.speed_factor = 1.0f;
    particle.fall_speed = 0.0f;
}

bool ParticleSystem::Move(Particle& particle, float dt) {
    const ParticleParameters& p = m_params;
    particle.age += dt;
    // Written as a negated comparison so that a NaN lifetime also ends the particle. Past this
    // test the lifetime is above the age, so the division below has a positive divisor.
    if (!(particle.age < particle.lifetime)) {
        m_batch->RemoveSprite(particle.sprite);
        particle.dead = 1;
        return false;
    }
    const KeySpan span = SpanOf(particle.age / particle.lifetime * 5.0f);
    const float speed = Blend(particle.speed_keys, span) * particle.speed_factor;
    particle.direction = Normalised(Blend(particle.direction_keys, span));
    cVector3 displacement = particle.direction * speed * 100.0f * dt;
    if (p.gravity_on) {
        // Fall speed builds up over the steps: with gravity 10 and dt 0.1 it becomes 1 after one
        // step, which lowers z by 100 * 1 * 0.1 = 10.
        particle.fall_speed += p.gravity * dt;
        displacement.z -= 100.0f * particle.fall_speed * dt;
    }
    Sprite& sprite = m_batch->GetSprite(particle.sprite);
    sprite.position += displacement;
    sprite.angle += Blend(particle.spin_keys, span);
    if (p.floor_on && sprite.position.z < p.floor_height) {
        // Set slightly above the floor, so the particle does not count as below it before it moves
        // again.
        sprite.position.z = p.floor_height + 0.0001f;
        particle.fall_speed = 0.0f;
        // With a bounce factor of 0.5 and a minimum of 0.2 the speed factor goes 0.5, 0.25, 0.125,
        // and the third hit sets it to 0.
        particle.speed_factor *= p.bounce_factor;
        if (particle.speed_factor < p.minimum_factor) {
            particle.speed_factor = 0.0f;
            // The age is pushed past the lifetime, so the next Move removes the sprite; this call
            // still returns true.
            if (p.stop_kills)
                particle.age = particle.lifetime + 0.00001f;
        }
        // The bounce direction comes from the whole displacement of this step, gravity included,
        // with z turned upwards. Overwriting all the keys keeps later blends from steering the
        // particle back to its old path.
        particle.direction = Normalised({displacement.x, displacement.y, std::fabs(displacement.z)});
        for (cVector3& key : particle.direction_keys)
            key = particle.direction;
    }
    // Colour and size come from the shared parameters, unlike direction, speed and spin, which
    // were drawn for this particle at spawn.
    const cColor& a = p.colour[span.k];
    const cColor& b = p.colour[span.next];
    sprite.colour = {a.r * span.w + b.r * span.f, a.g * span.w + b.g * span.f, a.b * span.w + b.b * span.f,
                     a.a * span.w + b.a * span.f};
    sprite.size = Blend(p.size, span);
    return true;
}
