// LocationObjects: the objects of a location's scene, one for each model of the scene (a model named with
// "_a" at the end is the overlay of the object named without it), in scene order and by name, and among
// them the objects the location's script names.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class LocationObject;
class SceneResource;
struct LocationTextTable;

class LocationObjects {
public:
    LocationObjects();
    ~LocationObjects();
    LocationObjects(const LocationObjects&) = delete;
    LocationObjects& operator=(const LocationObjects&) = delete;

    // Makes the scene's objects, the item objects with their tooltips from texts.
    void Load(const SceneResource& scene, const LocationTextTable& texts);
    // The objects whose names the script uses become its objects, in scene order.
    void SelectScripted(const std::set<std::string>& names);
    void Clear();

    LocationObject* Find(const std::string& name) const;
    LocationObject* FindScripted(const std::string& name) const;
    // In scene order.
    const std::vector<std::unique_ptr<LocationObject>>& All() const { return m_objects; }
    const std::vector<LocationObject*>& Scripted() const { return m_script_objects; }
    // In the order of their names.
    const std::map<std::string, LocationObject*>& ByName() const { return m_object_map; }

private:
    std::vector<LocationObject*> m_script_objects;
    std::map<std::string, LocationObject*> m_script_object_map;
    std::vector<std::unique_ptr<LocationObject>> m_objects; // scene order
    std::map<std::string, LocationObject*> m_object_map;
};
