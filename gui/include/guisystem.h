// GUISystem: the GUI driver. It owns the orthographic GUI camera, the text table and the font table, keeps
// the registry of named scene model instances that windows show, makes the windows "user" and "cursor"
// under "root", and runs the per-frame input and update passes and the render preparation of the tree.
#pragma once

#include "engine/core/maths/vector3.h"
#include "engine/core/singleton.h"
#include "gui/include/guifonttable.h"
#include "gui/include/guitexttable.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CameraHandle;
class GUICursor;
class GUIWindow;
class ModelInstance;

class GUISystem : public cSingletonBase {
public:
    using ModelInstanceMap = std::map<std::string, ModelInstance*>;

    static GUISystem* Instance();
    static GUISystem* CreateInstance();
    // The instance when one exists; never creates it.
    static GUISystem* Existing();
    static bool IsAlive();
    // The GUI camera, or null before the GUI system is initialised.
    static CameraHandle* GetCamera();

    // Registers the GUI's resource types.
    GUISystem();
    ~GUISystem() override;

    // Once: the camera, the tables, the windows "user" and "cursor" under "root".
    void Init();
    // Per frame: the cursor mapped from this frame's mouse, the pick ray, the input to the tree (unless
    // consumed), then the update of the tree.
    void Update();
    // World matrices, placement and draw depths of the tree.
    void Render();
    // The draw depths, given again only when the draw-order tree changed since they were last given.
    void AssignDepths();

    // The cursor's position in GUI space.
    cVector3 GetCursorPosition() const;
    // Origin (x, y, -100), vector (0, 0, 1100) through the cursor.
    void UpdatePickRay();
    // The GUI camera's view width and height: the virtual screen everything in the GUI is measured in.
    void SetScreenSize(float width, float height);
    // A window held the input capture before or after the last GUI update's input.
    bool IsInputCaptured() const { return m_capture_active; }
    // The next GUI update offers no input to the tree.
    void ConsumeInput() { m_input_consumed = true; }

    // Scene instances by their full name (scene name, a backslash, model name).
    void RegisterModelInstance(const std::string& name, ModelInstance* instance);
    void UnregisterModelInstance(ModelInstance* instance);
    ModelInstance* FindModelInstance(const std::string& name) const;

    // The tables, the camera and the maps go; the windows belong to the window registry.
    void Release();
    // The entry leaves its instance's list of entries (the map keeps it).
    void ForgetEntry(ModelInstanceMap::iterator entry);

    CameraHandle* m_camera = nullptr;
    std::unique_ptr<GUITextTable> m_text_table;
    std::unique_ptr<GUIFontTable> m_font_table;
    bool m_initialised = false;
    bool m_capture_active = false;
    ModelInstanceMap m_model_instances; // not owned
    // The entries of each registered instance, so that an instance leaves without a walk of the map.
    std::unordered_map<const ModelInstance*, std::vector<ModelInstanceMap::iterator>> m_instance_entries;
    GUIWindow* m_root = nullptr;
    uint64_t m_depths_at = 0; // the draw groups' change count when the depths were given
    bool m_depths_assigned = false;
    GUICursor* m_cursor = nullptr;
    bool m_input_consumed = false;
    cVector3 m_pick_origin;
    cVector3 m_pick_vector;
};
