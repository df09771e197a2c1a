// One frame of 12 x 12 pixel quads through the render system (clear, a draw per quad, present) beside
// a bare SDL + OpenGL loop drawing the same quads from the same vertices in its own window and context,
// frame for frame in turn.
// Coloured quads, textured quads whose textures are drawn before the first present, and textured
// quads whose textures are first drawn after some frames, as in a running game. Runs headless through
// SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "engine/core/log/logger.h"
#include "engine/core/singleton.h"
#include "engine/render/indexbufferholder.h"
#include "engine/render/rendersystem_d3d7.h"
#include "engine/render/vertexbufferholder.h"
#include "engine/render/videosettings.h"

#include "bench_services.h"

#include <SDL2/SDL.h>
// Has to stand before SDL_opengl.h, which declares the prototypes of extension functions only when
// this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int W = 640;
constexpr int H = 480;
constexpr int QUAD = 12;
// Quad i takes texture i % 16, so with textures on, neighbouring quads differ and each draw
// changes the texture.
constexpr int TEXTURES = 16;
constexpr int TEXTURE_SIZE = 16;
constexpr int LATE_FRAMES = 30;
constexpr int BLOCK = 10; // frames of one side before the other's turn

// Headless, and no benchmark run touches the user's folders.
const bool g_environment = [] {
    IsolateEnvironment();
    return true;
}();

// TexturedLate differs from Textured only in the untextured frames that Frames runs first; both
// scenes build their textures the same way for the two.
enum class Kind { Coloured, Textured, TexturedLate };

// The quads of a frame in a grid, four vertices each, in clip space.
std::vector<Vertex> QuadVertices(int count) {
    std::vector<Vertex> vertices(static_cast<size_t>(count) * 4);
    // Cells are 14 pixels wide and high, which gives 640 / 14 = 45 quads a row and 480 / 14 = 34
    // rows. Quad 46 lands at px 14, py 14. After 45 * 34 = 1530 quads the row wraps to the top, so
    // with 2000 quads the last 470 lie over the first ones.
    const int per_row = W / (QUAD + 2);
    for (int i = 0; i < count; ++i) {
        const int px = (i % per_row) * (QUAD + 2);
        const int py = (i / per_row % (H / (QUAD + 2))) * (QUAD + 2);
        const float x0 = px * 2.0f / W - 1, x1 = (px + QUAD) * 2.0f / W - 1;
        // Clip space points up while pixel rows count down, hence the subtraction: row 0 becomes y
        // = 1.
        const float y0 = 1 - py * 2.0f / H, y1 = 1 - (py + QUAD) * 2.0f / H;
        // The product is taken before the mask, and the top byte stays 0xFF for full alpha. Quad 0
        // gets 0xFF3F7FBF and quad 1 gets 0xFF7EFF7E.
        const uint32_t color = 0xFF000000u | (0x3F7FBFu * static_cast<uint32_t>(i + 1) & 0xFFFFFF);
        // Bottom left, top left, top right, bottom right. Both sides' indices 0, 1, 2, 0, 2, 3
        // rely on this order to split the quad along one diagonal.
        const float corners[4][4] = {{x0, y1, 0, 1}, {x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}};
        for (int c = 0; c < 4; ++c)
            vertices[i * 4 + c] =
                Vertex{corners[c][0], corners[c][1], 0.5f, 0, 0, -1, color, corners[c][2], corners[c][3]};
    }
    return vertices;
}

// Opaque 0xAARRGGBB texels that depend only on the seed, so both sides upload the same pictures.
// Seed 1, texel 2 is 0x1F3D5B + 0x020406, stored as 0xFF214161.
std::vector<uint32_t> Texels(int seed) {
    std::vector<uint32_t> texels(TEXTURE_SIZE * TEXTURE_SIZE);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | (static_cast<uint32_t>(seed * 0x1F3D5B + i * 0x010203) & 0xFFFFFF);
    return texels;
}

// ---------------------------------------------------------------------------------------------
// The render system

struct Engine {
    std::unique_ptr<RenderSystem_D3D7> rs;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

Engine& TheEngine() {
    static Engine engine = [] {
        Engine e;
        InitSingletonList();
        cLogger::Instance();
        g_video_settings = VideoSettings{};
        g_video_settings.fullscreen = false;
        // Presents must not wait for the display, or the wait would hide the cost of drawing;
        // TheBare turns its swap interval off for the same reason.
        g_video_settings.vsync = false;
        g_video_settings.width = W;
        g_video_settings.height = H;
        e.rs.reset(RenderSystem_D3D7::Create());
        // Read back after Create, while the render system's own window and context are the current
        // ones; Frames needs both to switch sides.
        e.window = SDL_GL_GetCurrentWindow();
        e.context = SDL_GL_GetCurrentContext();
        return e;
    }();
    // Done on every call, not just the first, because the bare side may have left its own context
    // current.
    SDL_GL_MakeCurrent(engine.window, engine.context);
    return engine;
}

// The caller owns the returned surface; EngineScene releases it in its destructor.
IDirectDrawSurface7* EngineTexture(int seed) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    desc.dwWidth = desc.dwHeight = TEXTURE_SIZE;
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
    desc.ddpfPixelFormat.dwRGBBitCount = 32;
    // The masks describe the 0xAARRGGBB layout that Texels writes.
    desc.ddpfPixelFormat.dwRGBAlphaBitMask = 0xFF000000;
    desc.ddpfPixelFormat.dwRBitMask = 0x00FF0000;
    desc.ddpfPixelFormat.dwGBitMask = 0x0000FF00;
    desc.ddpfPixelFormat.dwBBitMask = 0x000000FF;
    IDirectDrawSurface7* texture = nullptr;
    if (FAILED(m_directdraw->CreateSurface(&desc, &texture, nullptr)))
        return nullptr;
    DDSURFACEDESC2 locked;
    if (SUCCEEDED(texture->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr))) {
        const std::vector<uint32_t> texels = Texels(seed);
        std::memcpy(locked.lpSurface, texels.data(), texels.size() * 4);
        texture->Unlock(nullptr);
    }
    return texture;
}

// Draws from whatever buffers are bound, which is why an EngineScene must be alive. An empty
// texture list leaves texture stage 0 as it was.
void EngineFrame(RenderSystem_D3D7& rs, int count, const std::vector<IDirectDrawSurface7*>& textures) {
    rs.BeginFrame();
    for (int i = 0; i < count; ++i) {
        if (!textures.empty())
            m_device->SetTexture(0, textures[i % textures.size()]);
        // The vertex offset moves by four a quad, so the same six indices serve them all: quad 3
        // draws two triangles from vertices 12 to 15.
        rs.DrawIndexed(false, static_cast<uint32_t>(i) * 4, 0, 4, 0, 2);
    }
    rs.EndFrame();
    rs.Present();
}

// The engine's side of one benchmark: its buffers bound and its textures made.
struct EngineScene {
    EngineScene(int count, Kind kind) : vertices(static_cast<uint32_t>(count) * 4, 0), indices(6, 0) {
        const std::vector<Vertex> quads = QuadVertices(count);
        vertices.m_buffer->Resize(static_cast<uint32_t>(quads.size()));
        std::memcpy(vertices.m_buffer->Lock(0, 0), quads.data(), quads.size() * sizeof(Vertex));
        vertices.m_buffer->Unlock();
        const uint16_t quad_indices[6] = {0, 1, 2, 0, 2, 3};
        indices.SetIndices(6, quad_indices, 2);
        vertices.m_buffer->Bind();
        indices.m_buffer->Bind();
        if (kind != Kind::Coloured)
            for (int i = 0; i < TEXTURES; ++i)
                textures.push_back(EngineTexture(i));
    }
    ~EngineScene() {
        // Takes the last drawn texture off the stage before the textures are released.
        m_device->SetTexture(0, nullptr);
        for (IDirectDrawSurface7* texture : textures)
            texture->Release();
    }
    VertexBufferHolder vertices;
    IndexBufferHolder indices;
    std::vector<IDirectDrawSurface7*> textures;
};

// ---------------------------------------------------------------------------------------------
// The bare loop

struct Bare {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

Bare& TheBare() {
    static Bare bare = [] {
        Bare b;
        // The engine comes first, so the attributes set below apply to this window and context
        // alone.
        TheEngine();
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        b.window = SDL_CreateWindow("bare", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        b.context = SDL_GL_CreateContext(b.window);
        // The swap interval belongs to the current context, so this has to follow
        // SDL_GL_CreateContext, which makes the new one current.
        SDL_GL_SetSwapInterval(0);
        return b;
    }();
    SDL_GL_MakeCurrent(bare.window, bare.context);
    return bare;
}

GLuint BareTexture(int seed) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::vector<uint32_t> texels = Texels(seed);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, TEXTURE_SIZE, TEXTURE_SIZE, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    // The default minifying filter wants mipmaps; with only level 0 uploaded the texture would be
    // incomplete and would not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

void BareFrame(SDL_Window* window, int count, const std::vector<GLuint>& textures,
               const std::vector<uint16_t>& indices) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Set every frame because one context serves all the benchmarks, and the late kind goes from
    // untextured to textured frames within one run.
    if (textures.empty())
        glDisable(GL_TEXTURE_2D);
    else
        glEnable(GL_TEXTURE_2D);
    for (int i = 0; i < count; ++i) {
        if (!textures.empty())
            glBindTexture(GL_TEXTURE_2D, textures[i % textures.size()]);
        // The indices are absolute here, read from client memory: quad 3 starts at index 18 and
        // promises vertices 12 to 15.
        glDrawRangeElements(GL_TRIANGLES, i * 4, i * 4 + 3, 6, GL_UNSIGNED_SHORT, indices.data() + i * 6);
    }
    SDL_GL_SwapWindow(window);
}

// The bare loop's side: its arrays set once, its textures made.
struct BareScene {
    // Needs the bare context current and at least one quad. Indices are 16 bits wide, which allows
    // 16384 quads; 2000 quads reach index 7999.
    BareScene(int count, Kind kind) : quads(QuadVertices(count)) {
        for (int i = 0; i < count; ++i)
            for (uint16_t index : {0, 1, 2, 0, 2, 3})
                indices.push_back(static_cast<uint16_t>(i * 4 + index));
        glViewport(0, 0, W, H);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // OpenGL keeps these raw pointers into quads, so the vector must not be resized while the
        // scene lives. The matrices stay at identity, which lets the clip-space positions through
        // unchanged.
        glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &quads[0].x);
        // GL_BGRA as the size reads the 0xAARRGGBB colour in its little-endian byte order: blue,
        // green, red, alpha.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(Vertex), &quads[0].diffuse);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &quads[0].u);
        if (kind != Kind::Coloured)
            for (int i = 0; i < TEXTURES; ++i)
                textures.push_back(BareTexture(i));
    }
    ~BareScene() { glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data()); }
    std::vector<Vertex> quads;
    std::vector<uint16_t> indices;
    std::vector<GLuint> textures;
};

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Blocks of frames of both sides in turn, so that a busy machine slows both alike. The time per
// iteration is one frame of each side together; the counters give each side's mean frame and the ratio.
void Frames(benchmark::State& state, Kind kind) {
    const int count = static_cast<int>(state.range(0));
    Engine& engine = TheEngine();
    EngineScene ours(count, kind);
    Bare& bare = TheBare();
    // Optional so that it can be destroyed by hand below, while the bare context is current.
    std::optional<BareScene> theirs;
    theirs.emplace(count, kind);
    // The textures already exist on both sides, but these 30 frames are presented without them, so
    // their first draw falls in the measured loop.
    if (kind == Kind::TexturedLate) {
        for (int i = 0; i < LATE_FRAMES; ++i) {
            SDL_GL_MakeCurrent(engine.window, engine.context);
            EngineFrame(*engine.rs, count, {});
            SDL_GL_MakeCurrent(bare.window, bare.context);
            BareFrame(bare.window, count, {}, theirs->indices);
        }
    }
    double ours_ms = 0, bare_ms = 0;
    for (auto _ : state) {
        SDL_GL_MakeCurrent(engine.window, engine.context);
        // The clock starts after the context switch, which keeps the switch out of either side's
        // time.
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < BLOCK; ++i)
            EngineFrame(*engine.rs, count, ours.textures);
        const auto t1 = std::chrono::steady_clock::now();
        SDL_GL_MakeCurrent(bare.window, bare.context);
        const auto t2 = std::chrono::steady_clock::now();
        for (int i = 0; i < BLOCK; ++i)
            BareFrame(bare.window, count, theirs->textures, theirs->indices);
        const auto t3 = std::chrono::steady_clock::now();
        // Adds the block's mean frame: 10 frames in 25 ms add 2.5. kAvgIterations later divides
        // the sum by the iterations.
        ours_ms += Milliseconds(t1 - t0) / BLOCK;
        bare_ms += Milliseconds(t3 - t2) / BLOCK;
        // In seconds: blocks of 25 ms and 15 ms give 40 / 10 / 1000 = 0.004, reported as 4 ms.
        state.SetIterationTime((Milliseconds(t1 - t0) + Milliseconds(t3 - t2)) / BLOCK / 1000.0);
    }
    state.counters["ours_ms"] = benchmark::Counter(ours_ms, benchmark::Counter::kAvgIterations);
    state.counters["bare_ms"] = benchmark::Counter(bare_ms, benchmark::Counter::kAvgIterations);
    // A ratio of sums, in which the iteration count cancels out; above 1 the render system is the
    // slower side.
    state.counters["ratio"] = bare_ms > 0 ? ours_ms / bare_ms : 0;
    // Each side must free its textures in its own context: theirs goes now, then the engine's
    // context returns for the destructor of ours at the end of the function.
    SDL_GL_MakeCurrent(bare.window, bare.context);
    theirs.reset();
    SDL_GL_MakeCurrent(engine.window, engine.context);
}

void Coloured(benchmark::State& state) {
    Frames(state, Kind::Coloured);
}
void Textured(benchmark::State& state) {
    Frames(state, Kind::Textured);
}
void TexturedLate(benchmark::State& state) {
    Frames(state, Kind::TexturedLate);
}

} // namespace

// UseManualTime makes the library take the value from SetIterationTime; otherwise it would time
// whole iterations, both blocks and the context switches included.
BENCHMARK(Coloured)->Arg(200)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Textured)->Arg(200)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TexturedLate)->Arg(200)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
