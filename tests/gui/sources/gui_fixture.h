// Test fixture for the window tree: the graphics system on the recording device (or, for the GL tests, on
// the OpenGL device in a real window of 320 x 240), the GUI system initialised with a 1024 x 768 virtual
// screen, and the scripted input backend for the mouse. Helpers build windows with coloured quads and
// parse XML.
#pragma once

#include "engine/core/delegate.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/inputsystem.h"
#include "engine/core/log/logger.h"
#include "engine/core/singleton.h"
#include "engine/core/xml/xmldocument.h"
#include "engine/model/modelinstance.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/videosettings.h"
#include "engine/shaders/shader.h"
#include "engine/support/gl_test_state.h"
#include "gui/include/guicursor.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindowmanager.h"
#include "gui/sources/application.h"
#include "platform/input/dinput_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class GUITest : public testing::Test {
protected:
    // The client area of the OpenGL window.
    static constexpr int GL_WIDTH = 320;
    static constexpr int GL_HEIGHT = 240;

    explicit GUITest(bool on_opengl = false) : m_on_opengl(on_opengl) {}

    void SetUp() override {
        StartDeviceTest();
        g_video_settings.fullscreen = false;
        SetInputBackend(&mouse);
        if (m_on_opengl) {
            g_video_settings.width = GL_WIDTH;
            g_video_settings.height = GL_HEIGHT;
            ASSERT_TRUE(cApplication::Instance()->Init("qvguitest", "gui test", cApplicationParams{}));
        } else {
            D3D7GetControl().backend = D3D7Backend::Recording;
            cApplication::Instance()->m_client_rect = RECT{0, 0, 1024, 768};
        }
        ASSERT_TRUE(cInputSystem::Instance()->Init());
        graphics = GraphicsSystem::Instance();
        gui = GUISystem::Instance();
        gui->Init();
        gui->SetScreenSize(1024, 768);
        root = GUIWindowManager::Instance()->GetWindow("root");
        user = GUIWindowManager::Instance()->GetWindow("user");
    }
    void TearDown() override {
        DestroyAllSingletons();
        SetInputBackend(nullptr);
        ResetDeviceState();
    }

    // A window under parent at (x, y), sized, with a quad of an untextured shader in one colour.
    GUIWindow* Quad(const std::string& name, GUIWindow* parent, float x, float y, float w, float h,
                    const cColor& colour = cColor(1, 1, 1, 1)) {
        auto* window = new GUIWindow(name, parent);
        window->m_local = cMatrix4::Translation(cVector3(x, y, 0));
        window->SetSize(cVector3(w, h, 1));
        window->m_visual.SetShader(PlainShader());
        window->m_visual.SetColor(colour);
        return window;
    }
    static ShaderHandle PlainShader() { return ShaderHandle(cSharedPtr<Shader>(new Shader(new ShaderDescriptor()))); }

    // The render pass's GUI step.
    void Place() { gui->Render(); }

    // One GUI frame with the mouse at (x, y) client pixels and the left button held or not.
    void Frame(int x, int y, bool button) {
        mouse.SetCursor(x, y);
        if (button)
            mouse.PressButton(MOUSE_LEFT);
        else
            mouse.ReleaseButton(MOUSE_LEFT);
        cInputSystem::Instance()->Update();
        gui->Update();
    }

    static std::unique_ptr<cXmlDocument> ParseXml(const std::string& text) {
        auto document = std::make_unique<cXmlDocument>();
        cMemoryStream stream;
        stream.Write(text.data(), static_cast<uint32_t>(text.size()));
        stream.Seek(0, SEEK_ORIGIN_BEGIN);
        EXPECT_TRUE(document->Parse(stream)) << text;
        return document;
    }

    bool m_on_opengl;
    cScriptedInput mouse;
    GraphicsSystem* graphics = nullptr;
    GUISystem* gui = nullptr;
    GUIWindow* root = nullptr;
    GUIWindow* user = nullptr;
};

// Records the windows whose events fired, in order.
struct EventLog {
    std::vector<GUIWindow*> raised;
    void OnEvent(uintptr_t window) { raised.push_back(reinterpret_cast<GUIWindow*>(window)); }
    cDelegatePtr Handler() { return cDelegatePtr(new cMethodDelegate<EventLog>(this, &EventLog::OnEvent)); }
};
