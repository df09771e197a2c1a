/*
 * Builds the objects of a location from its scene and finds them by name. Load has to run before
 * SelectScripted, which picks the objects a script names out of those already built. The object
 * list owns them, while the maps and the scripted list hold plain pointers into it, valid until
 * Clear.
 */
#include "game/Sources/location/locationobjects.h"

#include "engine/core/log/logger.h"
#include "engine/model/modelinstance.h"
#include "game/Sources/location/locationobject.h"
#include "game/Sources/texts/locationtexts.h"
#include "gui/include/sceneresource.h"

#include <algorithm>

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    // The length is tested first, because the subtraction would wrap around for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

LocationObjects::LocationObjects() = default;

LocationObjects::~LocationObjects() = default;

void LocationObjects::Load(const SceneResource& scene, const LocationTextTable& texts) {
    std::vector<std::pair<std::string, ModelInstance*>> overlays;
    const size_t count = std::min(scene.m_models.size(), scene.m_instances.size());
    for (size_t i = 0; i < count; ++i) {
        const SceneModel& record = *scene.m_models[i];
        ModelInstance* model = scene.m_instances[i];
        const std::string& name = record.m_suffix;
        // "lamp_a" is kept as an overlay for "lamp" and makes no object of its own. It is attached
        // after the loop, since its base may come later in the scene.
        if (EndsWith(name, "_a")) {
            overlays.emplace_back(name.substr(0, name.size() - 2), model);
            continue;
        }
        int kind = LocationObject::KIND_ITEM;
        std::u16string tooltip;
        if (record.m_prefix == "i") {
            const auto found = texts.m_tooltips.find(name);
            if (found != texts.m_tooltips.end())
                tooltip = found->second;
            else
                QV_LOG_ERROR("tooltip %s not found", name.c_str());
        } else if (record.m_prefix == "b") {
            kind = LocationObject::KIND_ZONE;
        } else if (record.m_prefix == "f") {
            kind = LocationObject::KIND_PICTURE;
        } else {
            // The object is still created, as an item without a tooltip.
            QV_LOG_ERROR("Unknown prefix: %s", record.m_prefix.c_str());
        }
        auto object = std::make_unique<LocationObject>(model, kind, name, tooltip);
        // This replaces a character animation that the constructor may have started.
        if (model && model->m_player.m_animations.count("anim_loop")) {
            model->m_player.SetAnimation("anim_loop");
            model->m_player.m_loop = 1;
            model->m_player.Play();
        }
        // For a repeated name the map keeps the last object, while the list keeps them all.
        m_object_map[name] = object.get();
        m_objects.push_back(std::move(object));
    }
    for (const auto& [base, model] : overlays)
        if (LocationObject* object = Find(base))
            object->SetOverlay(model);
}

void LocationObjects::SelectScripted(const std::set<std::string>& names) {
    // The scripted list follows scene order, not the order of the names, and CmdClick depends on
    // it when objects overlap.
    for (const std::unique_ptr<LocationObject>& object : m_objects) {
        if (!names.count(object->m_name))
            continue;
        m_script_objects.push_back(object.get());
        m_script_object_map[object->m_name] = object.get();
    }
}

void LocationObjects::Clear() {
    // The plain pointers go first, so none is left when the objects are destroyed.
    m_script_objects.clear();
    m_script_object_map.clear();
    m_object_map.clear();
    m_objects.clear();
}

LocationObject* LocationObjects::Find(const std::string& name) const {
    const auto found = m_object_map.find(name);
    return found != m_object_map.end() ? found->second : nullptr;
}

LocationObject* LocationObjects::FindScripted(const std::string& name) const {
    const auto found = m_script_object_map.find(name);
    return found != m_script_object_map.end() ? found->second : nullptr;
}
