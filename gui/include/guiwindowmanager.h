// GUIWindowManager: the window registry, windows by name, and the owner of the window "root" and with
// it of the whole tree. The GUI library's chief header: it brings in the window base.
#pragma once

#include "engine/core/singleton.h"
#include "gui/include/guiwindow.h"

#include <map>
#include <string>

class GUIWindowManager : public cSingletonBase {
public:
    static GUIWindowManager* Instance();
    static GUIWindowManager* CreateInstance();
    static bool IsAlive();

    // Creates the window "root" (no parent) and registers it.
    GUIWindowManager();
    // Destroys "root" and with it the tree.
    ~GUIWindowManager() override;

    // The registered window, or null with an error entry.
    GUIWindow* GetWindow(const std::string& name) const;
    // Enters the window under its name, replacing an entry of that name.
    void RegisterWindow(const std::string& name, GUIWindow* window);
    // Destroys a registered window with its subtree and erases its entry; entries of windows in the
    // destroyed subtree are erased too. An unregistered name does nothing.
    void DestroyWindow(const std::string& name);
    // Erases every entry of a window that is being destroyed, however it was destroyed.
    void ForgetWindow(const GUIWindow* window);
    // The registry while it lives; never creates it.
    static GUIWindowManager* Existing();

    std::map<std::string, GUIWindow*> m_windows; // not owned, except "root"
};
