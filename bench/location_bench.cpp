// One frame of the sample game's study, its busiest location, from the data built beside the program: the
// window tree's update and placement, the render queue and the render system (clear, a draw per object,
// present), beside a bare SDL + OpenGL loop drawing the same quads with the same states in its own window
// and context: each object's vertices, indices, world and camera matrices, texels, blending, depth test
// and depth writes as the engine's frame left them, in the engine's drawing order (the two pictures are
// the same).
// The study is shown as a level starts it (the overlays, the light and the note hidden). Runs headless
// through SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise (x11 under Xvfb).
#include "bench_pair.h"
#include "engine/camera/cameramanager.h"
#include "engine/core/fileutil.h"
#include "engine/core/logger.h"
#include "engine/core/resourcemanager.h"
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
#include "engine/support/gl_test_state.h"
#include "engine/texture/texture2d_d3d7.h"
#include "engine/texture/textureentry.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindow.h"
#include "gui/include/guiwindowmanager.h"
#include "gui/include/sceneresource.h"
#include "gui/sources/application.h"
#include "test_support.h"

#include <SDL2/SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The game's window.
constexpr int W = 1024;
constexpr int H = 768;
constexpr const char* LOCATION = "levels\\location_1\\location_1";
constexpr int FRAMES = 5; // frames of one side in a turn

// Headless, and no benchmark run touches the user's folders.
const bool g_environment = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string home = (std::filesystem::temp_directory_path() / "qvbench.XXXXXX").string();
    if (mkdtemp(home.data())) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        setenv("XDG_CACHE_HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    }
    return true;
}();

// ---------------------------------------------------------------------------------------------
// The engine

struct Engine {
    GraphicsSystem* graphics = nullptr;
    GUISystem* gui = nullptr;
    SceneResource* scene = nullptr;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// The application, the GUI and the study in a window of the GUI's user layer; null when the sample data
// is not built.
Engine* TheEngine() {
    static Engine* engine = []() -> Engine* {
        InitSingletonList();
        PushCurrentDir(ProgramPath(QV_BIN_DIR));
        cLogger::Instance();
        ConfigureWindowedVideo(W, H);
        cConfig::Instance()->Set("video_vsync", "false");
        if (!cApplication::Instance()->Init("qvlocationbench", "location bench", cApplicationParams{}))
            return nullptr;
        auto* e = new Engine;
        e->graphics = GraphicsSystem::Instance();
        e->gui = GUISystem::Instance();
        e->gui->Init();
        e->gui->SetScreenSize(W, H);
        for (const char* group : {"data", "localization", "fsdata"})
            cResourceManager::Instance()->AddGroup(group);
        e->scene = cResourceManager::Instance()->GetScene(LOCATION);
        if (!e->scene) {
            std::fprintf(stderr, "the sample data is not built: %s\n", LOCATION);
            return nullptr;
        }
        auto* window = new GUIWindow("location", GUIWindowManager::Instance()->GetWindow("user"));
        e->scene->AddToWindow(window);
        for (size_t i = 0; i < e->scene->m_models.size() && i < e->scene->m_instances.size(); ++i) {
            const std::string& model = e->scene->m_models[i]->m_name;
            const bool overlay = model.size() > 2 && model.compare(model.size() - 2, 2, "_a") == 0;
            e->scene->m_instances[i]->SetVisible(!overlay && model != "f_light" && model != "i_note");
        }
        e->window = SDL_GL_GetCurrentWindow();
        e->context = SDL_GL_GetCurrentContext();
        return e;
    }();
    if (engine)
        SDL_GL_MakeCurrent(engine->window, engine->context);
    return engine;
}

// The program's frame: the GUI's update, then the render passes in the program's order.
void EngineFrame(Engine& e) {
    cTimerManager::Instance()->m_frame_time = 0.02f;
    e.gui->Update();
    GraphicsSystem* graphics = e.graphics;
    graphics->BeginRender();
    graphics->m_camera_manager->UpdateViewport();
    graphics->m_light_manager->Apply();
    graphics->m_particle_manager->Update();
    graphics->m_sprite_manager->Update();
    e.gui->Render();
    graphics->m_model_manager->Render();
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
};

struct Texels {
    int width = 0, height = 0;
    std::vector<uint32_t> bgra;
};

struct Drawn {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<Quad> quads;
    std::vector<Texels> texels;
    float projection[16];
};

// The GL factor of an engine blend code, through the device's own table.
GLenum GlBlend(uint32_t code) {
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
int ReadTexels(Texture2D* texture, Drawn& drawn) {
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

Drawn TakeDrawn(Engine& e) {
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
        if (Shader* shader = instance->m_shader.m_handle.m_shader)
            if (TextureEntry* entry = shader->GetTexture(0, 0); entry && entry->m_texture)
                quad.texture = ReadTexels(entry->m_texture.Get(), drawn);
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
    Drawn drawn;
    std::vector<GLuint> textures;
};

void BareFrame(const Bare& bare) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const Quad& quad : bare.drawn.quads) {
        glLoadMatrixf(quad.modelview);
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
    SDL_GL_SwapWindow(bare.window);
}

Bare* TheBare(Engine& engine) {
    static Bare* bare = [&] {
        for (int i = 0; i < 3; ++i)
            EngineFrame(engine);
        auto* b = new Bare;
        b->drawn = TakeDrawn(engine);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        b->window = SDL_CreateWindow("bare", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        b->context = SDL_GL_CreateContext(b->window);
        SDL_GL_MakeCurrent(b->window, b->context);
        SDL_GL_SetSwapInterval(0);
        glViewport(0, 0, W, H);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glDepthFunc(GL_LEQUAL);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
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
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            b->textures.push_back(texture);
        }
        return b;
    }();
    SDL_GL_MakeCurrent(bare->window, bare->context);
    return bare;
}

void StudyFrame(benchmark::State& state) {
    Engine* engine = TheEngine();
    if (!engine) {
        state.SkipWithError("the sample game could not be loaded");
        return;
    }
    Bare* bare = TheBare(*engine);
    state.counters["quads"] = static_cast<double>(bare->drawn.quads.size());
    RunPaired(
        state,
        [&] {
            SDL_GL_MakeCurrent(engine->window, engine->context);
            EngineFrame(*engine);
        },
        [&] {
            SDL_GL_MakeCurrent(bare->window, bare->context);
            BareFrame(*bare);
        },
        FRAMES);
}

} // namespace

BENCHMARK(StudyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);
