// One frame of textured quads, each its own model instance, through the render queue (update, cull,
// sort, draw through the Direct3D 7 layer on OpenGL, present) against a bare OpenGL loop drawing the
// same quads with the same states and swapping the window (its arrays pointed once and each quad drawn
// as an index range, as a careful loop does); both in the same context, on SDL's
// offscreen driver unless SDL_VIDEODRIVER says otherwise. And one update of a particle system with 2000
// live particles against a bare loop doing the same arithmetic, and the queue's add and remove against
// a bare hash set. Both sides run in turns.
#include "engine/camera/cameramanager.h"
#include "engine/core/files/memorystream.h"
#include "engine/model/modelinstance.h"
#include "engine/model/modelmanager.h"
#include "engine/particle/particlesystem.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/rendersystem_d3d7.h"
#include "engine/render/videosettings.h"
#include "engine/shaders/shader.h"
#include "platform/video/d3d7_control.h"
#include "tests/engine/texture/texture_fixture.h"
#include "tools/particles/particlewriter.h"

#include "bench_gl.h"
#include "bench_pair.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

constexpr int W = 640;
constexpr int H = 480;
constexpr int TEXTURE_SIDE = 64;

Image Checker() {
    Image image;
    image.Allocate(TEXTURE_SIDE, TEXTURE_SIDE, 32);
    for (int y = 0; y < TEXTURE_SIDE; ++y)
        for (int x = 0; x < TEXTURE_SIDE; ++x) {
            uint8_t* p = image.Row(y) + x * 4;
            const uint8_t v = ((x / 8 + y / 8) & 1) ? 255 : 64;
            p[0] = v, p[1] = 255 - v, p[2] = 128, p[3] = 255;
        }
    return image;
}

// The program's services on the offscreen GL device, made once for the whole run.
struct Scene {
    Scene() {
        graphics = StartBenchServices("qv_renderqueue_bench", "qvqueuebench", "queue bench", W, H);
        ok = graphics != nullptr;
        if (!ok)
            return;
        camera = graphics->m_camera_manager->CreateCamera(CAMERA_ORTHOGRAPHIC);
        camera->Get()->m_near = 1000.0f;
        camera->Get()->m_far = -1000.0f;
        camera->Get()->m_width = W;
        camera->Get()->m_height = H;
        camera->SetAspect(1.0f);
        textures.Add("checker", Checker());
        shader = ShaderHandle(cSharedPtr<Shader>(new Shader("checker", "")));
    }

    bool ok = false;
    GraphicsSystem* graphics = nullptr;
    CameraHandle* camera = nullptr;
    FakeTextures textures;
    ShaderHandle shader;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// A 16 x 16 quad with texture coordinates 0..1, as the program's vertices.
void WriteQuad(Vertex* v) {
    const float corners[4][4] = {{0, 0, 0, 0}, {0, 16, 0, 1}, {16, 16, 1, 1}, {16, 0, 1, 0}};
    for (int i = 0; i < 4; ++i)
        v[i] = {corners[i][0], corners[i][1], 0.0f, 0, 0, -1, 0xFFFFFFFF, corners[i][2], corners[i][3]};
}
const uint16_t QUAD_INDICES[6] = {0, 1, 2, 0, 2, 3};

cVector3 PlaceOf(int i) {
    return {static_cast<float>((i * 7) % (W - 16)), static_cast<float>((i * 13) % (H - 16)), 0.0f};
}

// One frame of count quads, vertex-coloured or textured: through the render queue and the device's present, against the
// bare loop drawing the same quads with the same states and swapping the window, in turns.
void BM_RenderQueueFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.ok) {
        state.SkipWithError("no offscreen GL device");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    const bool textured = state.range(1) != 0;
    std::vector<std::unique_ptr<ModelInstance>> quads;
    for (int i = 0; i < count; ++i) {
        auto* model = new Model(MODEL_STATIC | MODEL_TRIANGLE_LIST, "quad", 4, 6);
        WriteQuad(static_cast<Vertex*>(model->m_vertex_buffer->m_buffer->Lock(0, 4)));
        model->m_index_buffer->SetIndices(6, QUAD_INDICES, 2);
        quads.push_back(std::make_unique<ModelInstance>(ModelHandle(model), scene.camera, INSTANCE_VISIBLE));
        quads.back()->m_coloured_draw = 0;
        quads.back()->m_world = cMatrix4::Translation(PlaceOf(i));
        if (textured)
            quads.back()->SetShader(scene.shader);
    }
    ModelManager& queue = *scene.graphics->m_model_manager;
    RenderSystem& device = *scene.graphics->m_render_system;

    // The same vertices in one array, each quad's indices offset to its four, and the same picture.
    std::vector<Vertex> bare_vertices(static_cast<size_t>(count) * 4);
    std::vector<uint16_t> bare_indices(static_cast<size_t>(count) * 6);
    for (int i = 0; i < count; ++i) {
        WriteQuad(&bare_vertices[static_cast<size_t>(i) * 4]);
        for (int k = 0; k < 6; ++k)
            bare_indices[static_cast<size_t>(i) * 6 + k] = static_cast<uint16_t>(QUAD_INDICES[k] + i * 4);
    }
    const Image picture = Checker();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TEXTURE_SIDE, TEXTURE_SIDE, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.m_pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    bench_gl::SavedGlState saved;

    // The bare texture samples as the device's does: one frame through the queue, then its filters.
    queue.Render();
    device.Present();
    if (textured) {
        GLint bound = 0, minify = GL_LINEAR, magnify = GL_LINEAR;
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        if (bound) {
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minify);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnify);
        }
        saved.Save();
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
        saved.Restore();
        state.counters["linear"] = minify == GL_LINEAR ? 1 : 0;
    }

    auto bare = [&] {
        bench_gl::BeginBareFrame(W, H);
        glDisable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
        if (textured) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, W, 0, H, -1000, 1000);
        // The arrays are pointed once; each quad is its index range.
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        const Vertex* v = bare_vertices.data();
        glVertexPointer(3, GL_FLOAT, VERTEX_SIZE, &v->x);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, VERTEX_SIZE, &v->diffuse);
        if (textured) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, VERTEX_SIZE, &v->u);
        }
        glMatrixMode(GL_MODELVIEW);
        for (int i = 0; i < count; ++i) {
            const cVector3 at = PlaceOf(i);
            glLoadIdentity();
            glTranslatef(at.x, at.y, at.z);
            const GLuint first = static_cast<GLuint>(i) * 4;
            glDrawRangeElements(GL_TRIANGLES, first, first + 3, 6, GL_UNSIGNED_SHORT,
                                &bare_indices[static_cast<size_t>(i) * 6]);
        }
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        bench_gl::EndBareFrame(window);
    };
    RunPaired(
        state,
        [&] {
            queue.Render();
            device.Present();
            glFinish();
        },
        bare, 1, [&] { saved.Save(); }, [&] { saved.Restore(); });
    state.counters["drawn"] = queue.m_drawn_instance_count;
    state.counters["direct"] = D3D7PresentsDirectly() ? 1 : 0;
    glDeleteTextures(1, &texture);
}

BENCHMARK(BM_RenderQueueFrame)
    ->ArgNames({"quads", "textured"})
    ->Args({0, 0})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({2000, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

// Adding 20,000 instances to the queue and removing them in another order, against a bare hash set doing
// the same, in turns. Only the pointers are listed, so stand-ins serve.
void BM_QueueAddRemove(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    std::vector<ModelInstance*> instances(count);
    for (size_t i = 0; i < count; ++i)
        instances[i] = reinterpret_cast<ModelInstance*>((i + 1) * 64);
    std::vector<ModelInstance*> removal = instances;
    for (size_t i = 0; i < count; ++i)
        std::swap(removal[i], removal[(i * 7919) % count]);
    RunPaired(
        state,
        [&] {
            ModelManager queue;
            for (ModelInstance* instance : instances)
                queue.Add(instance);
            for (ModelInstance* instance : removal)
                queue.Remove(instance);
            benchmark::DoNotOptimize(queue.m_instances.size());
        },
        [&] {
            std::unordered_set<const ModelInstance*> listed;
            for (ModelInstance* instance : instances)
                listed.insert(instance);
            for (ModelInstance* instance : removal)
                listed.erase(instance);
            benchmark::DoNotOptimize(listed.size());
        });
}
BENCHMARK(BM_QueueAddRemove)->Arg(20000)->Unit(benchmark::kMicrosecond)->UseManualTime();

constexpr uint32_t LIVE = 2000;

// A system that bursts 2000 long-lived particles, falling and turning, in its first update.
ParticleParameters Fountain() {
    ParticleParameters p;
    p.pool_size = LIVE;
    p.emission_time = 1e6f;
    p.gravity_on = 1;
    p.gravity = 0.001f;
    p.emission[0] = static_cast<float>(LIVE);
    for (uint32_t k = 0; k < PARTICLE_KEYS; ++k) {
        p.lifetime[k] = 1e6f;
        p.direction[k] = {0, 0, 1};
        p.direction_spread[k] = {0.5f, 0.5f, 0.2f};
        p.colour[k] = {1.0f, 1.0f - 0.1f * k, 0.5f, 1.0f - 0.15f * k};
        p.size[k] = 2.0f + k;
        p.speed[k] = 1.0f;
        p.speed_spread[k] = 0.2f;
        p.spin[k] = 0.01f;
    }
    return p;
}

// One update of the system against the same per-particle steps on a plain array, without the pool or
// the sprite records, in turns.
void BM_ParticleUpdate(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.ok) {
        state.SkipWithError("no offscreen GL device");
        return;
    }
    cMemoryStream file;
    WriteParticleSystem({QVPSF_VERSION, Fountain()}, file);
    file.Seek(0, SEEK_ORIGIN_BEGIN);
    ParticleSystem system;
    system.Load(file, "particle", scene.camera);
    system.SetVisible(true);
    system.m_emitting = 1;
    system.Update(0.016f);

    struct Bare {
        float age, lifetime;
        cVector3 keys[PARTICLE_KEYS];
        float speed[PARTICLE_KEYS], spin[PARTICLE_KEYS];
        float fall;
        cVector3 position;
        float angle, size;
        cColor colour;
    };
    const ParticleParameters p = Fountain();
    std::vector<Bare> particles(LIVE);
    for (Bare& b : particles) {
        b = Bare{};
        b.lifetime = 1e6f;
        for (uint32_t k = 0; k < PARTICLE_KEYS; ++k)
            b.keys[k] = {0, 0, 1}, b.speed[k] = 1.0f, b.spin[k] = 0.01f;
    }
    const float dt = 0.016f;
    auto bare = [&] {
        for (Bare& b : particles) {
            b.age += dt;
            const float u = b.age / b.lifetime * 5.0f;
            const uint32_t k = u >= 5.0f ? 5u : static_cast<uint32_t>(u);
            const uint32_t next = k == 5 ? 0 : k + 1;
            const float f = u - static_cast<float>(k), w = 1.0f - f;
            cVector3 d = b.keys[k] * w + b.keys[next] * f;
            const float length = std::sqrt(cVector3::Dot(d, d));
            if (length >= 0.00001f)
                d = d * (1.0f / length);
            cVector3 move = d * ((b.speed[k] * w + b.speed[next] * f) * 100.0f * dt);
            b.fall += p.gravity * dt;
            move.z -= 100.0f * b.fall * dt;
            b.position += move;
            b.angle += b.spin[k] * w + b.spin[next] * f;
            const cColor& a = p.colour[k];
            const cColor& c = p.colour[next];
            b.colour = {a.r * w + c.r * f, a.g * w + c.g * f, a.b * w + c.b * f, a.a * w + c.a * f};
            b.size = p.size[k] * w + p.size[next] * f;
        }
        benchmark::DoNotOptimize(particles.data());
    };
    RunPaired(
        state, [&] { system.Update(0.016f); }, bare);
    state.counters["live"] = system.m_live_count;
}

BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace
