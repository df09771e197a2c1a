/*
 * Creates GUI elements from a type name through a table of creator functions. "window" is
 * registered by the constructor; other types must be registered before Create is asked for them,
 * or it returns null.
 */
#include "gui/include/guielementfactory.h"

#include "gui/include/guiwindow.h"

namespace {

GUIElementFactory* g_element_factory = nullptr;
bool g_element_factory_alive = false;

template <class T> GUIWindow* CreateElement(const std::string& name, GUIWindow* parent) {
    return new T(name, parent);
}

} // namespace

GUIElementFactory* GUIElementFactory::Instance() {
    return GetSingleton(g_element_factory);
}

GUIElementFactory* GUIElementFactory::CreateInstance() {
    return CreateSingleton(g_element_factory);
}

// Reads a plain flag, so it can still be asked after the factory is destroyed.
bool GUIElementFactory::IsAlive() {
    return g_element_factory_alive;
}

GUIElementFactory::GUIElementFactory() {
    g_element_factory_alive = true;
    Register("window", &CreateElement<GUIWindow>);
}

GUIElementFactory::~GUIElementFactory() {
    m_creators.clear();
    g_element_factory_alive = false;
    if (g_element_factory == this)
        g_element_factory = nullptr;
}

GUIWindow* GUIElementFactory::Create(const std::string& type, const std::string& name, GUIWindow* parent) const {
    const auto found = m_creators.find(type);
    return found == m_creators.end() ? nullptr : found->second(name, parent);
}

// Null creators are ignored, so Create can call what it finds unchecked; registering a type again
// replaces its creator.
void GUIElementFactory::Register(const std::string& type, GUIElementCreator creator) {
    if (creator)
        m_creators[type] = creator;
}
