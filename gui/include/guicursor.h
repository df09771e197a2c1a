// GUICursor: the window "cursor". It keeps the system cursors by name, maps the mouse into GUI space once
// per frame (in place of the window update) and moves an optional model to the cursor (in place of the
// placement). It is hidden from the start but updated every frame.
#pragma once

#include "gui/include/guiwindow.h"
#include "platform/window/win32.h"

#include <map>
#include <string>

class GUICursor : public GUIWindow {
public:
    GUICursor(const std::string& name, GUIWindow* parent);
    // Frees the cursors, after taking the current one back from the application window.
    ~GUICursor() override;

    // Loads the program's cursor of that resource id under the name, once; a failed load stores null.
    void LoadCursor(const std::string& name, int resource_id);
    // The named cursor becomes the application window's cursor and is shown at once; a name never
    // loaded gives null, which hides the cursor over the window.
    void SetCursor(const std::string& name);

    // The mouse in client pixels mapped into the GUI camera's view, y upward; a window wider than 3:2
    // maps a centred 4:3 field.
    bool MapMousePosition();
    // The main instance goes to the base matrix moved to the cursor; children are not placed.
    bool UpdatePosition();

    bool Update() override { return MapMousePosition(); }
    bool UpdatePlacement() override { return UpdatePosition(); }

    float m_cursor_x = 0.0f;
    float m_cursor_y = 0.0f;
    std::map<std::string, HCURSOR> m_cursors;
    HCURSOR m_current = nullptr;
};

// The mapping itself: client size W x H, mouse (mx, my) in client pixels, view Vw x Vh.
cVector3 MapClientToGUI(float W, float H, float mx, float my, float Vw, float Vh);
