/*
 * Checks each location script against the scenes, texts, sounds, items, cards and mini-games it
 * names, then checks how the locations of a level open each other. A first pass over the scripts
 * gathers what they add, give and open; the second pass needs that complete, because one script
 * may ask for an item that another adds. CheckScript picks its check by the kind of name a command
 * takes, as the command data states it. Scripts that did not parse are still matched with their
 * scene and texts, but their commands are skipped.
 */
#include "tools/contentcheck/scriptchecker.h"

#include "engine/core/xml/xmldocument.h"
#include "engine/sound/soundresource.h"
#include "game/Sources/location/cardnames.h"
#include "game/Sources/location/locationnames.h"
#include "game/Sources/location/scriptcommanddata.h"
#include "game/minigames/minigamefactory.h"
#include "gui/include/sceneresource.h"
#include "tools/contentcheck/stagechecker.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace contentcheck {

namespace {

// The most locations the game builds for one level (Location::MAX_LEVEL_LOCATIONS).
constexpr size_t MAX_LEVEL_LOCATIONS = 256;

// An unknown command yields NAMES_NOTHING, which matches no branch of CheckScript, so its
// parameters are not checked.
ScriptCommandData::Names NamesOf(const std::string& type) {
    const ScriptCommandData* command = FindScriptCommandData(type.c_str());
    return command ? command->m_names : ScriptCommandData::NAMES_NOTHING;
}

// True for a command that opens a location within the same level. Travel names lead to another
// level's scene and must not count as close-ups, neither in the walk of the level nor in the
// record of opened ones.
bool OpensLocation(const scriptc::ScriptSourceNode& node) {
    return NamesOf(node.m_type) == ScriptCommandData::NAMES_LOCATIONS && !node.m_params.empty() &&
           !node.m_params[0].m_text.empty() && !IsTravelName(node.m_params[0].m_text);
}

} // namespace

void ScriptChecker::Run() {
    // The order matters: CheckItem reads m_inventory and m_added_items, the picture check reads
    // m_given_pictures, and the final warning reads m_opened. Run any of these before the
    // collecting and correct scripts would be reported.
    ContentIndex::SceneObjects(INVENTORY_SCENE, m_inventory, nullptr);
    CollectGiven();
    for (const auto& [scene, script] : m_index.m_scripts)
        CheckScript(script);
    CheckLocationTrees();
    WarnUnopenedCloseUps();
}

void ScriptChecker::CollectGiven() {
    for (const auto& [scene, script] : m_index.m_scripts) {
        if (!script.parsed)
            continue;
        for (const scriptc::ScriptSourceNode* node : ScriptNodes(script.root)) {
            const ScriptCommandData::Names names = NamesOf(node->m_type);
            for (const scriptc::ScriptParam& param : node->m_params) {
                // Each parameter counts, so one addinventory can add several items. Cards are kept
                // by their journal picture's index; cards that belong to no picture give a
                // negative index and are left out.
                if (node->m_type == "addinventory")
                    m_added_items.insert(param.m_text);
                else if (names == ScriptCommandData::NAMES_CARDS && JournalPictureIndex(param.m_text) >= 0)
                    m_given_pictures.insert(JournalPictureIndex(param.m_text));
            }
            // Stored with the level folder, since two levels may each have a close-up of the same
            // name.
            if (OpensLocation(*node))
                m_opened.emplace(script.folder, node->m_params[0].m_text);
        }
    }
}

void ScriptChecker::CheckItem(const Origin& at, const std::string& command, const std::string& item,
                              bool needs_adding) {
    // An item the inventory scene lacks gets this message alone; whether a script adds it is asked
    // only once the model exists.
    if (!m_inventory.count(item))
        m_index.Error(at, command + " " + item + ": the inventory scene " + INVENTORY_SCENE + " has no model \"" +
                              item + "\"");
    else if (needs_adding && !m_added_items.count(item))
        m_index.Error(at, command + " " + item + ": no script adds the item \"" + item +
                              "\" to the inventory (addinventory)");
}

void ScriptChecker::CheckScript(const ScriptSource& script) {
    const std::string& folder = script.folder;
    const std::string& location = script.location;
    const std::string& file = script.file;
    const std::string scene = LocationResourceName(folder, location);
    std::set<std::string> objects, items;
    // Without the scene there are no objects or items to compare with, so the rest of the script
    // is not checked.
    if (!ContentIndex::SceneObjects(scene, objects, &items)) {
        m_index.Error({file, 0}, "no scene \"" + scene + "\" for this script (a scenes.resource beside it)");
        return;
    }

    // The location's texts in each language: a child location's inside its level's.
    struct Texts {
        std::string language;
        const cXmlNode* table = nullptr;
    };
    std::vector<Texts> texts;
    for (const std::string& language : m_index.m_languages) {
        const std::string name = "levels\\text\\" + language + "\\locations";
        const cXmlNode* level = Child(m_index.Document(name), "location", folder);
        // The level's own location uses the level node itself, while a close-up has its node
        // inside it. For the folder "attic", the location "attic" takes the level node and "box"
        // takes its child named "box".
        const cXmlNode* table = location == folder ? level : Child(level, "location", location);
        const Origin document = m_index.OriginOf(name);
        const Origin at{document.file, m_index.LineOf(document.file, "name=\"" + location + "\"")};
        // A language whose document is absent is skipped without a message here. An error is given
        // when the document is there but has no entry for the location.
        if (!table) {
            if (m_index.Document(name))
                m_index.Error(document, "no texts for the location \"" + location + "\"");
            continue;
        }
        // Tables that were not found stay out of the list, so the hint check below does not repeat
        // the error for every hint.
        texts.push_back({language, table});
        for (const std::string& item : items)
            if (!Child(table, "tooltip", item))
                m_index.Error(at, "location \"" + location + "\": the item \"" + item + "\" has no tooltip");
    }
    // This comes after the scene and text checks because those need the script's place, not its
    // parsed nodes.
    if (!script.parsed)
        return; // the compiler names what it cannot read

    for (const scriptc::ScriptSourceNode* node : ScriptNodes(script.root)) {
        const Origin at{file, node->m_line};
        const std::string& type = node->m_type;
        const ScriptCommandData::Names names = NamesOf(type);
        if (type == "click") {
            // "click <item>": the block answers an item the player holds.
            if (!node->m_params.empty())
                CheckItem(at, type, node->m_params[0].m_text, true);
            // The key of a child names the scene object it answers for. Children without a key are
            // passed over, and the error points at the child's own line instead of the click's.
            for (const auto& child : node->m_children)
                if (!child.m_key.empty() && !objects.count(child.m_key))
                    m_index.Error({file, child.m_line},
                                  "click on \"" + child.m_key + "\": the scene " + scene + " has no such object");
        } else if (names == ScriptCommandData::NAMES_OBJECTS) {
            for (const scriptc::ScriptParam& param : node->m_params) {
                // The part before the first dot selects another scene of the level: "parent.door"
                // looks for "door" in the level's own scene, "box.lid" for "lid" in the close-up
                // "box". A name without a dot is looked up in the script's own scene.
                const size_t dot = param.m_text.find('.');
                // Declared inside the loop so that every parameter starts with an empty set and
                // nothing found in another scene carries over.
                std::set<std::string> other;
                const std::set<std::string>* held = &objects;
                std::string where = scene;
                if (dot != std::string::npos) {
                    const std::string step = param.m_text.substr(0, dot);
                    where = LocationResourceName(folder, step == "parent" ? folder : step);
                    ContentIndex::SceneObjects(where, other, nullptr);
                    held = &other;
                }
                const std::string object = dot == std::string::npos ? param.m_text : param.m_text.substr(dot + 1);
                if (!held->count(object))
                    m_index.Error(at, type + " " + param.m_text + ": the scene " + where + " has no object \"" +
                                          object + "\"");
            }
        } else if (names == ScriptCommandData::NAMES_HINTS && !node->m_params.empty()) {
            const std::string& hint = node->m_params[0].m_text;
            for (const Texts& table : texts)
                if (!Child(table.table, "hint", hint))
                    m_index.Error(at, "hint \"" + hint + "\" is not in the \"" + table.language + "\" texts of " +
                                          location);
        } else if (names == ScriptCommandData::NAMES_LOCATIONS && !node->m_params.empty()) {
            const std::string& name = node->m_params[0].m_text;
            // A travel name resolves to the main scene of the level it leads to, any other name to
            // a location in this script's folder.
            const std::string target = IsTravelName(name) ? LocationResourceName(TravelTarget(name), TravelTarget(name))
                                                          : LocationResourceName(folder, name);
            // The game refuses to open a location inside itself or inside a close-up of its own.
            if (name == location)
                m_index.Error(at, type + " " + name + ": the location opens itself; the game refuses it");
            else if (name == folder)
                m_index.Error(at, type + " " + name + ": the close-up opens its own level; the game refuses it (\"_" +
                                      folder + "\" travels to the level)");
            else if (!SceneResource::Registry().count(target))
                m_index.Error(at, type + " " + name + ": no location scene " + target);
        } else if (names == ScriptCommandData::NAMES_SOUNDS) {
            // Scripts give the bare sound name, and the registry is searched with the folder in
            // front: "door" becomes "audio\game\door".
            for (const scriptc::ScriptParam& param : node->m_params)
                if (!cSoundResource::Registry().count("audio\\game\\" + param.m_text))
                    m_index.Error(at, "sound \"" + param.m_text + "\": no file audio/game/" + param.m_text +
                                          ".wav.synth or .ogg.synth");
        } else if (names == ScriptCommandData::NAMES_ITEMS) {
            // addinventory is itself what adds the item, so it needs the model alone. Other
            // commands on items also need some script that adds the item.
            for (const scriptc::ScriptParam& param : node->m_params)
                CheckItem(at, type, param.m_text, type != "addinventory");
        } else if (names == ScriptCommandData::NAMES_CARDS) {
            for (const scriptc::ScriptParam& param : node->m_params) {
                const std::string& card = param.m_text;
                // Searching backwards from position 0 can match only at the start, so this tests
                // for the prefix. What follows it is judged by the same function as the entries of
                // the stage list.
                if (card.rfind(PLAY_STAGE_PREFIX, 0) == 0) {
                    const std::string entry = card.substr(std::string(PLAY_STAGE_PREFIX).size());
                    if (const std::string problem = StageEntryProblem(entry); !problem.empty())
                        m_index.Error(at, type + " " + card + ": " + problem);
                } else if (!IsCardName(card)) {
                    m_index.Error(at, type + " " + card +
                                          ": no card of that name (the panel's add_hint, add_map, "
                                          "add_lens, ..., play_<stage entry>, picture_<n>_<pieces>, "
                                          "add_page_<n>, ...)");
                }
            }
        } else if (names == ScriptCommandData::NAMES_PICTURES) {
            for (const scriptc::ScriptParam& param : node->m_params) {
                // The name is turned into an index by the same function that indexed the cards in
                // CollectGiven, so questions and cards are compared by number. A negative index
                // means the name is no journal picture at all.
                const int picture = JournalPictureIndex(param.m_text);
                if (picture < 0)
                    m_index.Error(at, type + " " + param.m_text + ": no journal picture (picture_0 to picture_" +
                                          std::to_string(JOURNAL_PICTURE_COUNT - 1) + "); the answer is always false");
                else if (!m_given_pictures.count(picture))
                    m_index.Error(at, type + " " + param.m_text + ": no script gives a card of this picture (addcard " +
                                          param.m_text + "_<pieces>); the answer is always false");
            }
        } else if (names == ScriptCommandData::NAMES_GAMES && !node->m_params.empty()) {
            const std::string& game = node->m_params[0].m_text;
            // A name with a dot is left unchecked; others must be known to the mini-game factory.
            if (game.find('.') == std::string::npos && !IsMiniGameName(game))
                m_index.Error(at, type + " " + game +
                                      ": no puzzle or document of that name; the game shows an empty "
                                      "mini-game");
        }
    }
}

// The game builds a close-up once for every path of openings that reaches it, and a level stops at
// MAX_LEVEL_LOCATIONS: close-ups that open each other along many paths are named at the first close-up
// that two locations open.
void ScriptChecker::CheckLocationTrees() {
    struct Opening {
        std::string file;
        int line = 0;
    };
    // Level folder -> location -> the close-ups its script opens.
    std::map<std::string, std::map<std::string, std::map<std::string, Opening>>> levels;
    for (const auto& [scene, script] : m_index.m_scripts) {
        if (!script.parsed)
            continue;
        // Made even when the script opens nothing. Scripts that did not parse add no entry, so the
        // walk treats their locations as having no openings.
        auto& opens = levels[script.folder][script.location];
        // emplace keeps the first opening of each close-up, so a later message points at the first
        // line that opens it.
        for (const scriptc::ScriptSourceNode* node : ScriptNodes(script.root))
            if (OpensLocation(*node))
                opens.emplace(node->m_params[0].m_text, Opening{script.file, node->m_line});
    }
    for (const auto& [folder, locations] : levels) {
        // The game's walk: a close-up naming the location itself or one that holds it is left out.
        size_t built = 0;
        std::vector<std::string> path;
        // Counts one location per call, so a close-up reached along two paths counts twice. If the
        // level opens a and b and both open c, the walk counts level, a, c, b, c: 5 for 4 distinct
        // locations. It is a std::function because the lambda has to call itself.
        std::function<void(const std::string&)> build = [&](const std::string& name) {
            // Calls past the limit are counted but go no deeper, which bounds the walk where the
            // paths multiply. The call that finds 256 already counted still runs and makes it 257,
            // enough to report the level.
            if (built++ > MAX_LEVEL_LOCATIONS)
                return;
            path.push_back(name);
            if (const auto found = locations.find(name); found != locations.end())
                for (const auto& [child, opening] : found->second)
                    if (std::find(path.begin(), path.end(), child) == path.end())
                        build(child);
            // Must undo the push above, or siblings would see this location as one that holds
            // them.
            path.pop_back();
        };
        build(folder);
        if (built <= MAX_LEVEL_LOCATIONS)
            continue;
        const std::string what =
            "the level " + folder + " builds more than " + std::to_string(MAX_LEVEL_LOCATIONS) + " locations";
        // Named at the first close-up that a second location opens.
        const auto shared = [&] {
            std::map<std::string, std::string> opener; // close-up -> the first location that opens it
            // A close-up occurs once at most among the openings of one location, so a failed
            // emplace means that a different location opened it before. The first such pair ends
            // the search, which gives one error per level.
            for (const auto& [location, opens] : locations)
                for (const auto& [child, opening] : opens)
                    if (const auto [first, fresh] = opener.emplace(child, location); !fresh) {
                        m_index.Error({opening.file, opening.line},
                                      what + ", a copy of a close-up for every path that opens it: " + child +
                                          " is opened from " + first->second + " and from " + location);
                        return true;
                    }
            return false;
        };
        // No close-up is shared, so the level is simply too large. The error goes to the level's
        // own script, or has an empty file name when there is none.
        if (!shared()) {
            const auto level = m_index.m_scripts.find(LocationResourceName(folder, folder));
            m_index.Error({level == m_index.m_scripts.end() ? std::string() : level->second.file, 0}, what);
        }
    }
}

void ScriptChecker::WarnUnopenedCloseUps() {
    for (const auto& [name, resource] : SceneResource::Registry()) {
        std::string folder, location;
        // Skips scenes whose names are not those of locations, and the main scene of each level,
        // which is not opened as a close-up.
        if (!SplitLocationResourceName(name, folder, location) || location == folder)
            continue;
        if (!m_opened.count({folder, location}))
            m_index.Warning(m_index.OriginOf(name), "the close-up " + name + " is opened by no script of the level " +
                                                        folder + ": nothing reaches it");
    }
}

} // namespace contentcheck
