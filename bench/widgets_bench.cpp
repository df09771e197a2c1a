// One full frame of a form of 100 widgets (input and update pass, placement, render queue, present) on
// SDL's offscreen GL device (or the driver SDL_VIDEODRIVER names), against a bare OpenGL loop drawing the
// same 100 quads with the same states and presenting, in the same context, in turns.
#include "engine/camera/cameramanager.h"
#include "engine/core/inputsystem.h"
#include "engine/model/modelmanager.h"
#include "engine/render/graphicssystem.h"
#include "engine/shaders/shader.h"
#include "gui/include/guibutton.h"
#include "gui/include/guicheckbox.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindowmanager.h"
#include "platform/video/d3d7_control.h"

#include "bench_pair.h"
#include "bench_services.h"

#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <string>

namespace {

constexpr int W = 640;
constexpr int H = 480;
constexpr int WIDGETS = 100;
constexpr float SIDE = 40.0f;

cVector3 PlaceOf(int i) {
    return {static_cast<float>((i % 10) * 100 + 10), static_cast<float>((i / 10) * 70 + 10), 0.0f};
}

// The program's services and a form of 50 buttons and 50 check boxes, made once for the whole run.
struct Scene {
    Scene() {
        graphics = StartBenchServices("qv_widgets_bench", "qvwidgetsbench", "widgets bench", W, H);
        ok = graphics != nullptr;
        if (!ok)
            return;
        cInputSystem::Instance()->Init();
        gui = GUISystem::Instance();
        gui->Init();
        gui->SetScreenSize(1024, 768);
        auto* form = new GUIWindow("form", GUIWindowManager::Instance()->GetWindow("user"));
        const ShaderHandle plain(cSharedPtr<Shader>(new Shader(new ShaderDescriptor())));
        for (int i = 0; i < WIDGETS; ++i) {
            const std::string name = "w" + std::to_string(i);
            GUIButton* widget = i % 2 ? new GUICheckBox(name, form) : new GUIButton(name, form);
            widget->m_local = cMatrix4::Translation(PlaceOf(i));
            widget->SetSize(cVector3(SIDE, SIDE, 1));
            widget->m_visual.SetShader(plain);
        }
    }

    bool ok = false;
    GraphicsSystem* graphics = nullptr;
    GUISystem* gui = nullptr;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The bare side's GL state is saved before each of its turns and given back after, untimed; it draws
// into the window's own framebuffer.
struct SavedGlState {
    void Save() {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    void Restore() {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopClientAttrib();
        glPopAttrib();
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    }
    GLint framebuffer = 0;
};

// One frame of the form (input and update pass, placement, render queue, present) against the bare loop
// drawing the same quads with the same states and swapping the window, in turns.
void BM_WidgetFormFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.ok) {
        state.SkipWithError("no offscreen GL device");
        return;
    }
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    const float corners[4][3] = {{1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 1, 0}};
    SavedGlState saved;
    auto ours = [&] {
        cInputSystem::Instance()->Update();
        scene.gui->Update();
        scene.graphics->BeginRender();
        scene.graphics->m_camera_manager->UpdateViewport();
        scene.gui->Render();
        scene.graphics->m_model_manager->Render();
        scene.graphics->m_render_system->Present();
        glFinish();
    };
    auto bare = [&] {
        glViewport(0, 0, W, H);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 1024, 0, 768, -1000, 1000);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, corners);
        for (int i = 0; i < WIDGETS; ++i) {
            const cVector3 at = PlaceOf(i);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glTranslatef(at.x, at.y, at.z);
            glScalef(SIDE, SIDE, 1.0f);
            glColor4f(1, 1, 1, 1);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glDisableClientState(GL_VERTEX_ARRAY);
        if (window)
            SDL_GL_SwapWindow(window);
        glFinish();
    };
    RunPaired(
        state, ours, bare, 1, [&] { saved.Save(); }, [&] { saved.Restore(); });
    state.counters["drawn"] = scene.graphics->m_model_manager->m_drawn_instance_count;
    state.counters["direct"] = D3D7PresentsDirectly() ? 1 : 0;
}

BENCHMARK(BM_WidgetFormFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace
