// Test fixture for the window tree: the graphics system on the recording device, the GUI system
// initialised with a 1024 x 768 virtual screen in a 1024 x 768 client area, and the scripted input
// backend for the mouse. Helpers build windows with textured quads and parse XML.
#pragma once

#include "engine/core/delegate.h"
#include "engine/core/inputsystem.h"
#include "engine/core/logger.h"
#include "engine/core/memorystream.h"
#include "engine/core/singleton.h"
#include "engine/core/xmldocument.h"
#include "engine/model/modelinstance.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/videosettings.h"
#include "engine/shaders/shader.h"
#include "gui/include/guicursor.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindowmanager.h"
#include "gui/sources/application.h"
#include "platform/d3d7_control.h"
#include "platform/dinput_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class GUITest : public testing::Test {
protected:
    void SetUp() override {
        InitSingletonList();
        cLogger::Instance();
        D3D7ResetControl();
        D3D7GetControl().backend = D3D7Backend::Recording;
        g_video_settings = VideoSettings{};
        g_video_settings.fullscreen = false;
        SetInputBackend(&mouse);
        cApplication::Instance()->m_client_rect = RECT{0, 0, 1024, 768};
        ASSERT_TRUE(cInputSystem::Instance()->Init());
        GraphicsSystem::Instance();
        gui = GUISystem::Instance();
        gui->Init();
        gui->SetScreenSize(1024, 768);
        root = GUIWindowManager::Instance()->GetWindow("root");
        user = GUIWindowManager::Instance()->GetWindow("user");
    }
    void TearDown() override {
        DestroyAllSingletons();
        SetInputBackend(nullptr);
        D3D7ResetControl();
        g_video_settings = VideoSettings{};
    }

    // A window under parent, sized, with a quad of an untextured shader.
    GUIWindow* Quad(const std::string& name, GUIWindow* parent, float x, float y, float w, float h) {
        auto* window = new GUIWindow(name, parent);
        window->m_local = cMatrix4::Translation(cVector3(x, y, 0));
        window->SetSize(cVector3(w, h, 1));
        window->m_visual.SetShader(PlainShader());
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

    cScriptedInput mouse;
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
