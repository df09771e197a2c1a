// The script commands on scene objects, the object paths they take ("parent" and child location steps
// before the object's name) and the lookups of objects and nodes that other parts use.
#include "engine/core/log/logger.h"
#include "game/Sources/location/location.h"
#include "game/Sources/location/locationobject.h"
#include "game/Sources/location/locationresource.h"

// Walks the steps before the last dot and leaves the rest in name. For "parent.door" the step is
// "parent" and the name "door"; a plain "door" has no step and gives this location. When a step
// fails, the result is null and name holds the unread rest. The object itself is not looked up
// here.
Location* Location::FindObjectByPath(const std::string& path, std::string& name) {
    Location* location = this;
    size_t start = 0;
    for (size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
        const std::string step = path.substr(start, dot - start);
        start = dot + 1;
        // Child steps are looked up among the children of the location that runs the command.
        Location* next = step == "parent" ? location->m_parent : FindChild(step);
        if (!next) {
            QV_LOG_ERROR("%s: %s location not found", ScriptLabel().c_str(), step.c_str());
            name = path.substr(start);
            return nullptr;
        }
        location = next;
    }
    name = path.substr(start);
    return location;
}

// Gives null when either the location or the object is missing. Both cases are logged on the way,
// so the callers can skip the object without a message of their own.
LocationObject* Location::FindPathObject(const ScriptNode& node, const std::string& path) {
    std::string name;
    Location* location = FindObjectByPath(path, name);
    if (!location)
        return nullptr;
    LocationObject* object = location->FindObject(name);
    if (!object)
        QV_LOG_ERROR("%s: item %s not found in the scene levels\\%s\\%s\n%s", ScriptLabel().c_str(), name.c_str(),
                     location->m_folder.c_str(), location->m_name.c_str(), LocationResource::FormatNode(node).c_str());
    return object;
}

template <typename Apply> void Location::ForEachObject(ScriptNode* node, Apply apply) {
    // A name that cannot be resolved is passed over, and the objects after it still get the
    // change.
    for (const ScriptNode::Param& param : node->m_params)
        if (LocationObject* object = FindPathObject(*node, param.m_text))
            apply(*object);
}

// The first object that fails the test ends the command with "false"; an unresolved name fails too.
template <typename Test> std::string Location::TestObjects(ScriptNode* node, Test test) {
    // A node without parameters has nothing to fail and answers "true".
    for (const ScriptNode::Param& param : node->m_params) {
        LocationObject* object = FindPathObject(*node, param.m_text);
        if (!object || !test(*object))
            return "false";
    }
    return "true";
}

// Starts every named object and returns the answer the caller chose. The command table passes
// "wait", which parks the script on this node until WaitObject sees the result of the first named
// object; the others are started but not waited for.
std::string Location::CmdShow(ScriptNode* node, const std::string& answer) {
    ForEachObject(node, [](LocationObject& object) { object.StartShow(); });
    return answer;
}

std::string Location::CmdHide(ScriptNode* node, const std::string& answer) {
    ForEachObject(node, [](LocationObject& object) { object.StartHide(); });
    return answer;
}

// Sets the shown state directly instead of starting a transition, and the empty answer lets the
// script go on in the same pass.
std::string Location::CmdFlashShow(ScriptNode* node) {
    ForEachObject(node, [](LocationObject& object) { object.SetShown(true); });
    return "";
}

std::string Location::CmdFlashHide(ScriptNode* node) {
    ForEachObject(node, [](LocationObject& object) { object.SetShown(false); });
    return "";
}

std::string Location::CmdEnable(ScriptNode* node) {
    ForEachObject(node, [](LocationObject& object) { object.m_enabled = true; });
    return "";
}

std::string Location::CmdDisable(ScriptNode* node) {
    ForEachObject(node, [](LocationObject& object) { object.m_enabled = false; });
    return "";
}

std::string Location::CmdIsVisible(ScriptNode* node) {
    return TestObjects(node, [](const LocationObject& object) { return object.IsShown(); });
}

std::string Location::CmdIsEnable(ScriptNode* node) {
    return TestObjects(node, [](const LocationObject& object) { return object.m_enabled; });
}

// Follows m_wait_child to the innermost open close-up and looks there alone, not in the locations
// beneath it. Null when that scene has no object of the name.
ModelInstance* Location::FindObjectModel(const std::string& name) {
    Location* location = this;
    while (location->m_wait_child)
        location = location->m_wait_child;
    LocationObject* object = location->FindObject(name);
    return object ? object->m_model : nullptr;
}

// Picks the location as FindObjectModel does, and does nothing when the name is not found there.
void Location::ShowObjectNow(const std::string& name) {
    Location* location = this;
    while (location->m_wait_child)
        location = location->m_wait_child;
    if (LocationObject* object = location->FindObject(name)) {
        object->SetVisible(true);
        object->SetShown(true);
    }
}
