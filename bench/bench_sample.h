// Benchmark helper: the sample game built beside the program, on the program's services, and a bare SDL +
// OpenGL loop of its own window and context that draws what the engine's last frame drew: each object's
// vertices, indices, world and camera matrices, texels, colour, blending, depth test and depth writes, in
// the engine's drawing order. Both sides' pictures can be read back and compared.
// Runs headless through SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise (x11 under Xvfb).
#pragma once

#include "engine/camera/cameramanager.h"
#include "engine/core/files/fileutil.h"
#include "engine/core/inputsystem.h"
#include "engine/core/log/config.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/singleton.h"
#include "engine/core/timermanager.h"
#include "engine/light/lightmanager.h"
#include "engine/model/modelinstance.h"
#include "engine/model/modelmanager.h"
#include "engine/model/spritemanager.h"
#include "engine/particle/particlemanager.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/indexbufferholder.h"
#include "engine/render/rendersystem_d3d7.h"
#include "engine/render/vertexbufferholder.h"
#include "engine/shaders/shader.h"
#include "engine/sound/soundsystem.h"
#include "engine/support/gl_test_state.h"
#include "engine/texture/texture2d_d3d7.h"
#include "engine/texture/textureentry.h"
#include "gui/include/guisystem.h"
#include "gui/sources/application.h"
#include "platform/video/d3d7_control.h"
#include "test_support.h"

#include "bench_pair.h"
#include "bench_services.h"

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL_opengl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace bench_sample {

// The game's window.
constexpr int W = 1024;
constexpr int H = 768;

struct Engine {
    GraphicsSystem* graphics = nullptr;
    GUISystem* gui = nullptr;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The window's drawable: the program picks a smaller window where the desktop is not larger than the
    // asked size (as under the offscreen driver), and the GUI's screen is scaled onto it.
    int width = W, height = H;
};

// The application, input, sound and the GUI in the program's folder, in the program's order, with the
// sample game's resource groups (after register_types, when given, has registered the game's own resource
// types); false when the application could not start.
inline bool StartSampleGame(Engine& e, const char* bin_dir, const char* name, const char* title,
                            void (*register_types)() = nullptr) {
    InitSingletonList();
    PushCurrentDir(ProgramPath(bin_dir));
    cLogger::Instance();
    ConfigureWindowedVideo(W, H);
    cConfig* config = cConfig::Instance();
    config->Set("video_vsync", "false");
    // What the game writes (profiles, the log) goes to the run's own folder, not beside the program.
    if (const char* home = std::getenv("XDG_DATA_HOME"))
        for (const char* key : {"engine_directory", "log_directory"})
            config->Set(key, ProgramPath(home));
    if (!cApplication::Instance()->Init(name, title, cApplicationParams{}))
        return false;
    cTimerManager::Instance();
    cInputSystem::Instance()->Init();
    e.graphics = GraphicsSystem::Instance();
    cSoundSystem::Instance();
    e.gui = GUISystem::Instance();
    if (register_types)
        register_types();
    for (const char* group : {"data", "localization", "fsdata"})
        cResourceManager::Instance()->AddGroup(group);
    e.gui->Init();
    e.gui->SetScreenSize(W, H);
    e.window = SDL_GL_GetCurrentWindow();
    e.context = SDL_GL_GetCurrentContext();
    SDL_GL_GetDrawableSize(e.window, &e.width, &e.height);
    return true;
}

// The program's render passes, in its order; the present last when asked.
inline void RenderPasses(Engine& e, bool present = true) {
    GraphicsSystem* graphics = e.graphics;
    graphics->BeginRender();
    graphics->m_camera_manager->UpdateViewport();
    graphics->m_light_manager->Apply();
    graphics->m_particle_manager->Update();
    graphics->m_sprite_manager->Update();
    e.gui->Render();
    graphics->m_model_manager->Render();
    if (present)
        graphics->m_render_system->Present();
}

// ---------------------------------------------------------------------------------------------
// What the engine drew, taken from its last frame

struct Quad {
    uint32_t first_vertex = 0;
    uint32_t vertex_count = 0;
    uint32_t first_index = 0;
    uint32_t index_count = 0;
    float modelview[16];
    int texture = -1; // into Drawn::texels
    bool blend = false;
    GLenum source = GL_ONE, destination = GL_ZERO;
    bool z_enable = false, z_write = false;
    float colour[4] = {1, 1, 1, 1};
};

struct Texels {
    int width = 0, height = 0;
    std::vector<uint32_t> bgra;
    bool mipmapped = false; // sampled through its mip levels, as the engine's mip-mapped stages are
};

struct Drawn {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<Quad> quads;
    std::vector<Texels> texels;
    float projection[16];
    bool tinted = false; // a quad's colour is not white
};

// The GL factor of an engine blend code, through the device's own table.
inline GLenum GlBlend(uint32_t code) {
    switch (GetBlendD3D(code)) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    default:
        return GL_ONE;
    }
}

// The texels of a texture's surface, read back through a lock.
inline int ReadTexels(Texture2D* texture, Drawn& drawn) {
    auto* d3d = dynamic_cast<Texture2D_D3D7*>(texture);
    if (!d3d || !d3d->m_pSurface)
        return -1;
    DDSURFACEDESC2 desc;
    if (FAILED(d3d->m_pSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)))
        return -1;
    Texels texels;
    texels.width = static_cast<int>(desc.dwWidth);
    texels.height = static_cast<int>(desc.dwHeight);
    texels.bgra.resize(static_cast<size_t>(texels.width) * texels.height);
    for (int y = 0; y < texels.height; ++y)
        std::memcpy(&texels.bgra[static_cast<size_t>(y) * texels.width],
                    static_cast<const uint8_t*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch,
                    static_cast<size_t>(texels.width) * 4);
    d3d->m_pSurface->Unlock(nullptr);
    drawn.texels.push_back(std::move(texels));
    return static_cast<int>(drawn.texels.size()) - 1;
}

inline Drawn TakeDrawn(Engine& e) {
    Drawn drawn;
    const std::vector<ModelInstance*>& list = e.graphics->m_model_manager->m_draw_list;
    Camera* camera = nullptr;
    for (ModelInstance* instance : list) {
        if (!instance->m_camera || !instance->m_vertex_buffer || !instance->m_index_buffer || !instance->m_model)
            continue;
        camera = instance->m_camera->Get();
        Quad quad;
        quad.first_vertex = static_cast<uint32_t>(drawn.vertices.size());
        quad.vertex_count = instance->m_model->m_vertex_count;
        const auto* vertices =
            static_cast<const Vertex*>(instance->m_vertex_buffer->m_buffer->Lock(0, quad.vertex_count));
        drawn.vertices.insert(drawn.vertices.end(), vertices, vertices + quad.vertex_count);
        instance->m_vertex_buffer->m_buffer->Unlock();
        quad.first_index = static_cast<uint32_t>(drawn.indices.size());
        quad.index_count = instance->m_primitive_count * 3;
        uint32_t count = quad.index_count;
        const auto* indices = static_cast<const uint16_t*>(instance->m_index_buffer->m_buffer->Lock(0, count));
        for (uint32_t i = 0; i < count; ++i)
            drawn.indices.push_back(static_cast<uint16_t>(indices[i] + quad.first_vertex));
        instance->m_index_buffer->m_buffer->Unlock();
        cMatrix4 modelview;
        cMatrix4::Multiply(modelview, instance->m_world, camera->m_view);
        std::copy(modelview.m, modelview.m + 16, quad.modelview);
        const ShaderDescriptor* description = instance->m_shader.m_descriptor.get();
        if (description) {
            quad.blend = (description->m_flags & SHADER_FLAG_ALPHA_BLEND) != 0;
            quad.source = GlBlend(description->m_source_blend);
            quad.destination = GlBlend(description->m_destination_blend);
        }
        if (instance->m_coloured_draw) {
            // The device's coloured draw: the colour as the material, blended by its alpha when the shader
            // does not blend.
            const cColor& c = instance->m_colour;
            const float colour[4] = {c.r, c.g, c.b, c.a};
            std::copy(colour, colour + 4, quad.colour);
            drawn.tinted = drawn.tinted || c.r != 1.0f || c.g != 1.0f || c.b != 1.0f || c.a != 1.0f;
            if (!quad.blend && c.a != 1.0f) {
                quad.blend = true;
                quad.source = GL_SRC_ALPHA;
                quad.destination = GL_ONE_MINUS_SRC_ALPHA;
            }
        }
        if (Shader* shader = instance->m_shader.m_handle.m_shader)
            if (TextureEntry* entry = shader->GetTexture(0, 0); entry && entry->m_texture) {
                quad.texture = ReadTexels(entry->m_texture.Get(), drawn);
                if (quad.texture >= 0 && description)
                    drawn.texels[quad.texture].mipmapped =
                        (description->m_stages[0].m_flags & SHADER_STAGE_MIPMAP) != 0;
            }
        quad.z_enable = (instance->m_flags & INSTANCE_Z_ENABLE) != 0;
        quad.z_write = (instance->m_flags & INSTANCE_Z_WRITE) != 0;
        drawn.quads.push_back(quad);
    }
    if (camera)
        std::copy(camera->m_projection.m, camera->m_projection.m + 16, drawn.projection);
    return drawn;
}

// ---------------------------------------------------------------------------------------------
// The bare loop

struct Bare {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int width = W, height = H;
    Drawn drawn;
    std::vector<GLuint> textures;
};

// The bare picture, not yet shown.
inline void DrawBare(const Bare& bare) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float* colour = nullptr;
    for (const Quad& quad : bare.drawn.quads) {
        glLoadMatrixf(quad.modelview);
        if (bare.drawn.tinted && (!colour || !std::equal(colour, colour + 4, quad.colour))) {
            glColor4fv(quad.colour);
            colour = quad.colour;
        }
        if (quad.texture >= 0) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, bare.textures[quad.texture]);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        if (quad.blend) {
            glEnable(GL_BLEND);
            glBlendFunc(quad.source, quad.destination);
        } else {
            glDisable(GL_BLEND);
        }
        if (quad.z_enable)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthMask(quad.z_write ? GL_TRUE : GL_FALSE);
        glDrawRangeElements(GL_TRIANGLES, quad.first_vertex, quad.first_vertex + quad.vertex_count - 1,
                            static_cast<GLsizei>(quad.index_count), GL_UNSIGNED_SHORT,
                            bare.drawn.indices.data() + quad.first_index);
    }
}

inline void BareFrame(const Bare& bare) {
    DrawBare(bare);
    SDL_GL_SwapWindow(bare.window);
}

// The bare loop's window (of the engine's drawable size), context, arrays and textures for what the
// engine drew; current on return.
inline Bare* MakeBare(const Engine& engine, Drawn drawn) {
    auto* b = new Bare;
    b->drawn = std::move(drawn);
    b->width = engine.width;
    b->height = engine.height;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    b->window = SDL_CreateWindow("bare", 0, 0, b->width, b->height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    b->context = SDL_GL_CreateContext(b->window);
    SDL_GL_MakeCurrent(b->window, b->context);
    SDL_GL_SetSwapInterval(0);
    glViewport(0, 0, b->width, b->height);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    // White quads take the texels as they are; tinted ones multiply them by their colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, b->drawn.tinted ? GL_MODULATE : GL_REPLACE);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(b->drawn.projection);
    glMatrixMode(GL_MODELVIEW);
    const std::vector<Vertex>& vertices = b->drawn.vertices;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    glNormalPointer(GL_FLOAT, sizeof(Vertex), &vertices[0].nx);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].u);
    for (const Texels& texels : b->drawn.texels) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texels.width, texels.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     texels.bgra.data());
        if (texels.mipmapped)
            glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texels.mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        b->textures.push_back(texture);
    }
    return b;
}

// ---------------------------------------------------------------------------------------------
// The pictures

// The current context's picture as drawn so far (before its present), RGBA rows from the bottom.
inline std::vector<uint8_t> ReadPicture(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// The pixels of which a channel differs by more than the tolerance.
inline int DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance = 2) {
    if (a.size() != b.size())
        return static_cast<int>(std::max(a.size(), b.size()) / 4);
    int differing = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            if (std::abs(int{a[i + k]} - int{b[i + k]}) > tolerance) {
                ++differing;
                break;
            }
    return differing;
}

// Draws one frame on each side (the engine's through draw_engine, which must not present) and counts the
// pixels that differ; each side shows its frame after.
template <class DrawEngine> int CompareFrames(Engine& engine, const Bare& bare, DrawEngine&& draw_engine) {
    SDL_GL_MakeCurrent(engine.window, engine.context);
    draw_engine();
    const std::vector<uint8_t> ours = ReadPicture(engine.width, engine.height);
    engine.graphics->m_render_system->Present();
    SDL_GL_MakeCurrent(bare.window, bare.context);
    DrawBare(bare);
    const std::vector<uint8_t> theirs = ReadPicture(bare.width, bare.height);
    SDL_GL_SwapWindow(bare.window);
    const int differing = DifferingPixels(ours, theirs);
    if (differing)
        std::fprintf(stderr, "the two pictures differ in %d pixels\n", differing);
    return differing;
}

// The paired run of a sample screen. engine_frame(present) is one frame of the program; the bare loop is
// made once (into bare) from what the engine draws after a few more frames, the two pictures are
// compared, then each turn is `frames` frames of each side. Finished frames wait for their pixels, so
// that each side pays for its own rasterising; otherwise a frame ends with its present.
template <class Frame>
void RunSampleFrames(benchmark::State& state, Engine& engine, Bare*& bare, Frame&& engine_frame, int frames,
                     bool finished = false) {
    SDL_GL_MakeCurrent(engine.window, engine.context);
    if (!bare) {
        for (int i = 0; i < 3; ++i)
            engine_frame(true);
        bare = MakeBare(engine, TakeDrawn(engine));
    }
    state.counters["quads"] = static_cast<double>(bare->drawn.quads.size());
    state.counters["direct"] = D3D7PresentsDirectly() ? 1 : 0;
    state.counters["differing_pixels"] = CompareFrames(engine, *bare, [&] { engine_frame(false); });
    RunPaired(
        state,
        [&] {
            SDL_GL_MakeCurrent(engine.window, engine.context);
            engine_frame(true);
            if (finished)
                glFinish();
        },
        [&] {
            SDL_GL_MakeCurrent(bare->window, bare->context);
            BareFrame(*bare);
            if (finished)
                glFinish();
        },
        frames);
}

} // namespace bench_sample
