/*
 * Keeps the GUI's map from names to windows and owns the window tree under "root", which the
 * constructor creates. A window enters the map by registration and leaves it by name, by pointer,
 * or along with the subtree that DestroyWindow() deletes. The alive flag follows the manager's
 * lifetime, so Existing() gives null outside it.
 */
#include "gui/include/guiwindowmanager.h"

#include "engine/core/log/logger.h"

#include <set>

namespace {

GUIWindowManager* g_window_manager = nullptr;
bool g_window_manager_alive = false;

// Depth first, with the window itself included; the window must not be null.
void CollectSubtree(GUIWindow* window, std::set<GUIWindow*>& windows) {
    windows.insert(window);
    for (GUIWindow* child : window->m_children)
        CollectSubtree(child, windows);
}

} // namespace

GUIWindowManager* GUIWindowManager::Instance() {
    return GetSingleton(g_window_manager);
}

GUIWindowManager* GUIWindowManager::CreateInstance() {
    return CreateSingleton(g_window_manager);
}

bool GUIWindowManager::IsAlive() {
    return g_window_manager_alive;
}

GUIWindowManager* GUIWindowManager::Existing() {
    return g_window_manager_alive ? g_window_manager : nullptr;
}

// Matches by pointer, so a window registered under several names loses them all. The window is not
// deleted.
void GUIWindowManager::ForgetWindow(const GUIWindow* window) {
    std::erase_if(m_windows, [window](const auto& entry) { return entry.second == window; });
}

GUIWindowManager::GUIWindowManager() {
    g_window_manager_alive = true;
    m_windows["root"] = new GUIWindow("root", nullptr);
}

GUIWindowManager::~GUIWindowManager() {
    // The alive flag drops after this, so window destructors running here still see IsAlive() as
    // true.
    DestroyWindow("root");
    m_windows.clear();
    g_window_manager_alive = false;
    if (g_window_manager == this)
        g_window_manager = nullptr;
}

GUIWindow* GUIWindowManager::GetWindow(const std::string& name) const {
    const auto found = m_windows.find(name);
    if (found == m_windows.end()) {
        QV_LOG_ERROR("GUIWindowManager: window %s not found ", name.c_str());
        return nullptr;
    }
    return found->second;
}

void GUIWindowManager::RegisterWindow(const std::string& name, GUIWindow* window) {
    m_windows[name] = window;
}

void GUIWindowManager::DestroyWindow(const std::string& name) {
    const auto found = m_windows.find(name);
    if (found == m_windows.end())
        return;
    GUIWindow* window = found->second;
    m_windows.erase(found);
    if (!window)
        return;
    // A registered window that goes with the subtree must not stay behind as a dangling entry.
    std::set<GUIWindow*> destroyed;
    // The walk reads m_children, so it has to come before the delete.
    CollectSubtree(window, destroyed);
    std::erase_if(m_windows, [&destroyed](const auto& entry) { return destroyed.count(entry.second) != 0; });
    delete window;
}
