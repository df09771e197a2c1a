/*
 * Keeps the named system cursors and places the cursor's model at the mouse. SetCursor hands the
 * chosen handle to both the window system and cApplication, while this object stays its owner and
 * frees it. MapMousePosition converts the mouse to GUI units in m_cursor_x and m_cursor_y, which
 * UpdatePosition turns into the model's transform.
 */
#include "gui/include/guicursor.h"

#include "engine/camera/camerahandle.h"
#include "engine/core/inputsystem.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guisystem.h"
#include "gui/sources/application.h"
#include "platform/window/cursor.h"
#include "platform/window/window.h"

GUICursor::GUICursor(const std::string& name, GUIWindow* parent) : GUIWindow(name, parent) {
    m_update_while_hidden = true;
    m_visible = false;
    ApplyVisibility(false);
}

GUICursor::~GUICursor() {
    // The application re-applies its cursor whenever the window system asks: it must not keep one freed here.
    if (cApplication* application = cApplication::Instance(); application && application->m_cursor == m_current) {
        application->m_cursor = nullptr;
        ::SetCursor(nullptr);
    }
    for (auto& [name, cursor] : m_cursors)
        DestroyCursor(cursor);
    m_cursors.clear();
    m_current = nullptr;
}

void GUICursor::LoadCursor(const std::string& name, int resource_id) {
    // A name already loaded keeps its handle; overwriting it would lose the one the destructor has
    // to free.
    if (m_cursors.count(name))
        return;
    m_cursors[name] = LoadProgramCursor(resource_id);
}

void GUICursor::SetCursor(const std::string& name) {
    m_current = m_cursors[name];
    if (cApplication* application = cApplication::Instance())
        application->m_cursor = m_current;
    ::SetCursor(m_current);
}

// Above a ratio of 1.5 the GUI fills a centred 4:3 area; otherwise it is stretched over the whole
// width. At 1920 x 1080 the margin is (1920 - 1440) / 2 = 240, so mx 240 maps to 0 and mx 1680 to
// Vw. Y is flipped: the bottom row, my 1079, maps to 0.
cVector3 MapClientToGUI(float W, float H, float mx, float my, float Vw, float Vh) {
    const float margin = W / H > 1.5f ? (W - H * 4.0f / 3.0f) * 0.5f : 0.0f;
    return cVector3(Vw * (mx - margin) / (W - 2.0f * margin), Vh * (H - my - 1.0f) / H, 0.0f);
}

bool GUICursor::MapMousePosition() {
    const cApplication* application = cApplication::Instance();
    const CameraHandle* camera = GUISystem::GetCamera();
    if (!application || !camera || !camera->Get())
        return true;
    const float W = static_cast<float>(application->m_client_rect.right - application->m_client_rect.left);
    const float H = static_cast<float>(application->m_client_rect.bottom - application->m_client_rect.top);
    // A window without a client area (minimised) keeps the last position.
    if (!(W > 0.0f) || !(H > 0.0f))
        return true;
    const cInputSystem* input = cInputSystem::Instance();
    if (!input)
        return true;
    const cVector3 mapped =
        MapClientToGUI(W, H, input->CursorX(), input->CursorY(), (*camera)->m_width, (*camera)->m_height);
    m_cursor_x = mapped.x;
    m_cursor_y = mapped.y;
    return true;
}

bool GUICursor::UpdatePosition() {
    ModelInstance* instance = m_visual.m_main;
    if (!instance)
        return true;
    // Restarted from m_base each time, or the translations would add up from call to call.
    instance->m_world = instance->m_base;
    instance->m_bounds.SetTransform(instance->m_world);
    cMatrix4::MultiplyInPlace(instance->m_world, cMatrix4::Translation(cVector3(m_cursor_x, m_cursor_y, 0.0f)));
    instance->m_bounds.SetTransform(instance->m_world);
    return true;
}
