/*
 * Checks the stage list, the forms of the hint types and the shaders of the characters against the
 * registries of loaded resources. Each of the three passes reads one document through the
 * ContentIndex and ends quietly when that document is absent. StageEntryProblem judges a single
 * entry, either a comics form or a town map route, and is shared with the script checker, which
 * uses it for cards that play an entry. It returns the problem as text, and an empty string means
 * the entry is good.
 */
#include "tools/contentcheck/stagechecker.h"

#include "engine/core/xml/xmldocument.h"
#include "engine/shaders/shaderresource.h"
#include "engine/sound/soundresource.h"
#include "game/Sources/location/locationnames.h"
#include "game/Sources/map/gamemap.h"
#include "gui/include/guiformresource.h"
#include "gui/include/sceneresource.h"

#include <cstdlib>
#include <set>

namespace contentcheck {

namespace {

// True when the town map's form draws a route between the two places: the map takes its windows
// "path_1", "path_2" and on up to the first that is missing.
bool MapHasRoute(int from_place, int to_place) {
    const auto found = cGUIFormResource::Registry().find(GameMap::DEFAULT_FORM);
    if (found == cGUIFormResource::Registry().end())
        return false;
    const auto* form = static_cast<const cGUIFormResource*>(found->second);
    std::set<int> paths;
    // Has no upper bound of its own: it ends at the first number without a window. With path_1,
    // path_2 and path_4 in the form, path_4 is never looked at.
    for (int n = 1;; ++n) {
        const FormElementDescriptor* path = nullptr;
        // Looks at the direct children of the form's root; a window nested deeper is not found.
        for (const FormElementDescriptor& element : form->m_root.children)
            if (element.name == "path_" + std::to_string(n))
                path = &element;
        if (!path)
            return false;
        const auto from = path->attributes.find("from");
        const auto to = path->attributes.find("to");
        // The direction counts: a window from 1 to 2 does not serve a route from 2 to 1. A window
        // lacking either attribute is passed over but does not end the search.
        if (from != path->attributes.end() && to != path->attributes.end() &&
            std::atoi(from->second.c_str()) == from_place && std::atoi(to->second.c_str()) == to_place)
            return true;
    }
}

} // namespace

std::string StageEntryProblem(const std::string& entry) {
    if (!IsStageMap(entry))
        return cGUIFormResource::Registry().count(entry) ? "" : "no comics form \"" + entry + "\"";
    // Starting at -1 makes the range check below fail for any end that StageMapRoute leaves unset.
    int from = -1, to = -1;
    StageMapRoute(entry, from, to);
    // The indexes run from 0 to LOCATIONS - 1, while the message counts from 1. The test stands
    // before PlaceOf so that only indexes in range reach it.
    if (from < 0 || from >= GameMap::LOCATIONS || to < 0 || to >= GameMap::LOCATIONS)
        return "\"" + entry + "\" names no two locations of the town map (map_<from>_<to>, 1 to " +
               std::to_string(GameMap::LOCATIONS) + ")";
    // PlaceOf turns the indexes into the place numbers that the form's "from" and "to" attributes
    // are compared with.
    if (!MapHasRoute(GameMap::PlaceOf(from), GameMap::PlaceOf(to)))
        return "the town map " + std::string(GameMap::DEFAULT_FORM) + " has no route for \"" + entry + "\"";
    return "";
}

void StageChecker::Run() {
    CheckStage();
    CheckHintTypes();
    CheckCharacters();
}

void StageChecker::CheckStage() {
    const cXmlNode* stage = m_index.Document(STAGE_RESOURCE);
    if (!stage)
        return;
    const Origin at = m_index.OriginOf(STAGE_RESOURCE);
    std::set<std::string> listed;
    for (const cXmlNode* level = stage->GetFirstChild(); level; level = level->GetNext()) {
        const std::string name = GetXmlAttribute(level, "name", "");
        const std::string music = GetXmlAttribute(level, "music", "");
        const int line = m_index.LineOf(at.file, "\"" + name + "\"");
        // Collected for the second half of the method, which looks for scripted levels that the
        // stage leaves out. A level with errors still counts as listed.
        listed.insert(name);
        const std::string scene = LocationResourceName(name, name);
        if (!SceneResource::Registry().count(scene))
            m_index.Error({at.file, line}, "level \"" + name + "\" has no scene " + scene);
        // Music is optional. Its name is looked up as written, without the folder that the script
        // checker puts before sound names.
        if (!music.empty() && !cSoundResource::Registry().count(music))
            m_index.Error({at.file, line}, "level \"" + name + "\": no music \"" + music + "\"");
        // The search for entries starts at the level's line and moves on with each one, so an
        // entry that also occurs under an earlier level is not reported there.
        int entry_line = line;
        for (const cXmlNode* entry = level->GetFirstChild(); entry; entry = entry->GetNext()) {
            if (entry->m_name != "stop" && entry->m_name != "start")
                continue;
            // Between ">" and "<" the value matches as the whole text of an element, not as part
            // of a longer name or an attribute.
            entry_line = m_index.LineOf(at.file, ">" + entry->m_value + "<", entry_line);
            if (const std::string problem = StageEntryProblem(entry->m_value); !problem.empty())
                m_index.Error({at.file, entry_line}, "level \"" + name + "\": " + entry->m_name + ": " + problem);
        }
    }
    // A level's own location is named like its folder; a folder the stage leaves out is never played.
    std::set<std::string> warned;
    for (const auto& [resource, script] : m_index.m_scripts)
        if (script.folder == script.location && !listed.count(script.folder) && warned.insert(script.folder).second)
            m_index.Warning({script.file, 0},
                            "the level " + script.folder + " is not in " + at.file + ": nothing plays it");
}

void StageChecker::CheckHintTypes() {
    const char* const HINT_TYPES = "levels\\text\\hint_types";
    const cXmlNode* types = m_index.Document(HINT_TYPES);
    if (!types)
        return;
    const Origin at = m_index.OriginOf(HINT_TYPES);
    for (const cXmlNode* type = types->GetFirstChild(); type; type = type->GetNext()) {
        const std::string form = GetXmlAttribute(type, "resource", "");
        // The form is found by the "resource" attribute of each child, whatever the child's
        // element name is.
        if (!cGUIFormResource::Registry().count(form))
            m_index.Error({at.file, m_index.LineOf(at.file, "\"" + form + "\"")}, "no form \"" + form + "\"");
    }
}

void StageChecker::CheckCharacters() {
    const char* const CHARACTERS = "game_data\\characters";
    const cXmlNode* characters = m_index.Document(CHARACTERS);
    if (!characters)
        return;
    const Origin at = m_index.OriginOf(CHARACTERS);
    for (const cXmlNode* character = characters->GetFirstChild(); character; character = character->GetNext()) {
        const cXmlNode* textures = character->FindChild("textures");
        // A character without a "textures" node has nothing to check, and the loop is skipped.
        for (const cXmlNode* texture = textures ? textures->GetFirstChild() : nullptr; texture;
             texture = texture->GetNext()) {
            const std::string shader = GetXmlAttribute(texture, "shader", "");
            if (!ShaderResource::Registry().count(shader))
                m_index.Error({at.file, m_index.LineOf(at.file, "\"" + shader + "\"")}, "no shader \"" + shader + "\"");
        }
    }
}

} // namespace contentcheck
