// Benchmark helper: the pieces the frame benchmarks share. A bench GUI on the program's services, the
// program's frame of a form (input and update pass, render passes, present, finish), the saved GL state
// of the bare side and the bare loop's frame of plain white quads.
#pragma once

#include "engine/camera/cameramanager.h"
#include "engine/core/inputsystem.h"
#include "engine/core/maths/vector3.h"
#include "engine/model/modelmanager.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/rendersystem.h"
#include "gui/include/guisystem.h"

#include "bench_services.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <vector>

namespace bench_gl {

// The program's services, input and the GUI on a 1024 x 768 screen; null GUI when no device could be made.
struct BenchGui {
    GraphicsSystem* graphics = nullptr;
    GUISystem* gui = nullptr;
};

inline BenchGui StartBenchGui(const char* folder, const char* name, const char* title, int width, int height) {
    BenchGui started;
    started.graphics = StartBenchServices(folder, name, title, width, height);
    if (!started.graphics)
        return started;
    cInputSystem::Instance()->Init();
    started.gui = GUISystem::Instance();
    started.gui->Init();
    started.gui->SetScreenSize(1024, 768);
    return started;
}

// One frame of the program's form path: input and the GUI's update, then between() (the screen's own
// updates), the render passes, the present and a finish.
template <class Between> void FormFrame(const BenchGui& scene, Between&& between) {
    cInputSystem::Instance()->Update();
    scene.gui->Update();
    between();
    scene.graphics->BeginRender();
    scene.graphics->m_camera_manager->UpdateViewport();
    scene.gui->Render();
    scene.graphics->m_model_manager->Render();
    scene.graphics->m_render_system->Present();
    glFinish();
}

inline void FormFrame(const BenchGui& scene) {
    FormFrame(scene, [] {});
}

// The bare side changes GL state behind the device's back: it is saved before each of its turns and
// given back after, untimed. It draws into the window's own framebuffer, as the device does when the
// window's surface has the back buffer's size.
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

// The start of a bare frame: the viewport, a black clear of colour and depth, no lighting, depth test or
// culling.
inline void BeginBareFrame(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

// The end of a bare frame: the window swapped (when there is one) and a finish.
inline void EndBareFrame(SDL_Window* window) {
    if (window)
        SDL_GL_SwapWindow(window);
    glFinish();
}

// A white quad of the GUI's screen: its lower left corner and its size.
struct PlainQuad {
    cVector3 at;
    cVector3 size;
};

// The bare frame of white alpha-blended quads without texture on the GUI's 1024 x 768 screen, one draw
// each, in the given viewport.
inline void DrawPlainQuads(const std::vector<PlainQuad>& quads, int width, int height, SDL_Window* window) {
    static const float corners[4][3] = {{1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 1, 0}};
    BeginBareFrame(width, height);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1024, 0, 768, -1000, 1000);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, corners);
    for (const PlainQuad& q : quads) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(q.at.x, q.at.y, q.at.z);
        glScalef(q.size.x, q.size.y, 1.0f);
        glColor4f(1, 1, 1, 1);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    EndBareFrame(window);
}

} // namespace bench_gl
