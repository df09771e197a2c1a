/*
 * Holds what the whole GUI shares: the orthographic camera, the text and font tables, the root
 * window, the cursor and a registry of model instances by name. Init has to run before the frame
 * calls do anything, since Update and Render return without a root window. In a frame, Update
 * feeds input to the window tree and advances it, and Render places the windows and gives them
 * their depths. An alive flag beside the global pointer lets other code ask for the system while
 * it is being built or torn down.
 */
#include "gui/include/guisystem.h"

#include "engine/camera/cameramanager.h"
#include "engine/core/inputsystem.h"
#include "engine/particle/particleresource.h"
#include "engine/render/graphicssystem.h"
#include "gui/include/guicursor.h"
#include "gui/include/guifont.h"
#include "gui/include/guifontresource.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guitextresource.h"
#include "gui/include/guiwindowmanager.h"
#include "gui/include/sceneresource.h"

#include <algorithm>

namespace {

GUISystem* g_gui_system = nullptr;
// Kept apart from the pointer because Release clears it while the object still exists; from then
// on Existing and GetCamera return null.
bool g_gui_system_alive = false;

constexpr float GUI_NEAR_CLIP = 1000.0f;
constexpr float GUI_FAR_CLIP = -1000.0f;
// The pick ray starts at z -100 and, being 1100 long, ends at z 1000.
constexpr float PICK_RAY_START = -100.0f;
constexpr float PICK_RAY_LENGTH = 1100.0f;

CameraManager* Cameras() {
    GraphicsSystem* graphics = GraphicsSystem::Instance();
    return graphics ? graphics->m_camera_manager : nullptr;
}

} // namespace

GUISystem* GUISystem::Instance() {
    return GetSingleton(g_gui_system);
}

GUISystem* GUISystem::CreateInstance() {
    return CreateSingleton(g_gui_system);
}

GUISystem* GUISystem::Existing() {
    return g_gui_system_alive ? g_gui_system : nullptr;
}

bool GUISystem::IsAlive() {
    return g_gui_system_alive;
}

// The handle may hold no camera, so callers check both the handle and its content.
CameraHandle* GUISystem::GetCamera() {
    return g_gui_system_alive && g_gui_system ? g_gui_system->m_camera : nullptr;
}

GUISystem::GUISystem() {
    g_gui_system_alive = true;
    // Fonts and glyph files, then text tables; forms and scenes register here once they exist.
    RegisterFontResourceTypes();
    cGUITextResource::RegisterType();
    SceneResource::RegisterType();
    cGUIFormResource::RegisterType();
    // Particle templates are drawn with the GUI camera.
    SetParticleCameraSource([]() -> CameraHandle* { return GUISystem::GetCamera(); });
}

GUISystem::~GUISystem() {
    Release();
    if (g_gui_system == this)
        g_gui_system = nullptr;
}

// The destructor calls this too, so it has to cope with a second run: by then the tables are empty
// and the pointers null.
void GUISystem::Release() {
    m_text_table.reset();
    m_font_table.reset();
    if (m_camera) {
        // The camera manager belongs to the graphics system; if that has gone first, the handle is
        // simply dropped.
        if (GraphicsSystem::IsAlive())
            if (CameraManager* cameras = GraphicsSystem::Existing()->m_camera_manager)
                cameras->DestroyCamera(m_camera);
        m_camera = nullptr;
    }
    m_model_instances.clear();
    m_instance_entries.clear();
    m_root = nullptr;
    m_depths_assigned = false;
    m_cursor = nullptr;
    // From here on UnregisterModelInstance returns at once, so instances that die later do not
    // search the registry.
    g_gui_system_alive = false;
}

void GUISystem::Init() {
    if (m_initialised)
        return;
    // Set before the work, so a nested call returns at once.
    m_initialised = true;
    if (CameraManager* cameras = Cameras()) {
        m_camera = cameras->CreateCamera(CAMERA_ORTHOGRAPHIC);
        if (m_camera && m_camera->Get()) {
            (*m_camera)->m_near = GUI_NEAR_CLIP;
            (*m_camera)->m_far = GUI_FAR_CLIP;
        }
    }
    m_text_table = std::make_unique<GUITextTable>();
    m_font_table = std::make_unique<GUIFontTable>();
    GUIWindowManager* windows = GUIWindowManager::Instance();
    m_root = windows->GetWindow("root");
    m_depths_assigned = false;
    windows->RegisterWindow("user", new GUIWindow("user", m_root));
    m_cursor = new GUICursor("cursor", m_root);
    windows->RegisterWindow("cursor", m_cursor);
}

void GUISystem::Update() {
    if (!m_root)
        return;
    // The position of this frame's input: a press lands where it happened, even in the frame the pointer
    // arrived there.
    if (m_cursor)
        m_cursor->MapMousePosition();
    UpdatePickRay();
    // Sampled before the input and again after the update, so the flag is also true in the frame
    // in which a capture begins or ends.
    m_capture_active = m_root->m_capture != nullptr;
    if (!m_input_consumed) {
        const cInputSystem* input = cInputSystem::Instance();
        const bool button = input && input->IsDown(INPUT_MOUSE, MOUSE_LEFT);
        m_root->ProcessInput(GetCursorPosition(), button);
    }
    // Consuming the input holds for one frame.
    m_input_consumed = false;
    m_root->Update();
    m_capture_active = m_capture_active || m_root->m_capture != nullptr;
}

void GUISystem::Render() {
    if (!m_root)
        return;
    // World matrices come first, then placement, and depths last, so that draw group changes made
    // by the first two are covered in the same frame.
    m_root->UpdateWorldMatrix();
    m_root->UpdatePlacement();
    AssignDepths();
}

void GUISystem::AssignDepths() {
    if (!m_root)
        return;
    if (m_depths_assigned && m_depths_at == GUIDrawGroup::Changes())
        return;
    m_root->m_draw_group.AssignDepth(0.0f);
    // The counter is read after the assignment, so changes counted during it do not trigger
    // another one.
    m_depths_at = GUIDrawGroup::Changes();
    m_depths_assigned = true;
}

cVector3 GUISystem::GetCursorPosition() const {
    return m_cursor ? cVector3(m_cursor->m_cursor_x, m_cursor->m_cursor_y, 0.0f) : cVector3();
}

void GUISystem::UpdatePickRay() {
    const cVector3 cursor = GetCursorPosition();
    m_pick_origin = cVector3(cursor.x, cursor.y, PICK_RAY_START);
    m_pick_vector = cVector3(0.0f, 0.0f, PICK_RAY_LENGTH);
}

void GUISystem::SetScreenSize(float width, float height) {
    if (m_camera && m_camera->Get()) {
        (*m_camera)->m_width = width;
        (*m_camera)->m_height = height;
    }
}

// Keeps two indexes in step: name to instance, and instance to its entries in the name map. The
// stored iterators need a map that keeps them valid across insertions, as std::map does. Giving a
// name to another instance first removes the entry from the old owner's list.
void GUISystem::RegisterModelInstance(const std::string& name, ModelInstance* instance) {
    const auto [entry, added] = m_model_instances.try_emplace(name, instance);
    if (!added) {
        if (entry->second == instance)
            return;
        ForgetEntry(entry);
        entry->second = instance;
    }
    m_instance_entries[instance].push_back(entry);
}

// Removes one name per call: an instance registered as "a" and "b" loses "a" first and is still
// found as "b".
void GUISystem::UnregisterModelInstance(ModelInstance* instance) {
    if (!g_gui_system_alive)
        return;
    const auto found = m_instance_entries.find(instance);
    if (found == m_instance_entries.end())
        return;
    // The first entry in the map's order that holds the instance.
    const auto first = *std::min_element(found->second.begin(), found->second.end(),
                                         [](const auto& a, const auto& b) { return a->first < b->first; });
    // Must come before the erase, which invalidates the iterator that ForgetEntry reads and
    // compares.
    ForgetEntry(first);
    m_model_instances.erase(first);
}

// Relies on each map entry being listed under its instance. Emptied lists are dropped, so a list
// that is found has at least one entry, which the search in UnregisterModelInstance depends on.
void GUISystem::ForgetEntry(ModelInstanceMap::iterator entry) {
    const auto found = m_instance_entries.find(entry->second);
    if (found == m_instance_entries.end())
        return;
    std::vector<ModelInstanceMap::iterator>& entries = found->second;
    entries.erase(std::find(entries.begin(), entries.end(), entry));
    if (entries.empty())
        m_instance_entries.erase(found);
}

ModelInstance* GUISystem::FindModelInstance(const std::string& name) const {
    const auto found = m_model_instances.find(name);
    return found == m_model_instances.end() ? nullptr : found->second;
}
