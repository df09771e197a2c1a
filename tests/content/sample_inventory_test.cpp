// The sample game's inventory never runs out of slots: the levels' scripts are walked in every order of
// play that they allow, level after level in the stage's order, and the items held at once (in the slots
// or flying to them) never outnumber the panel's slots.
// The walk follows the interpreter's rules for the commands that matter here: a click runs the chain of
// the object it is keyed by, with the hand empty or holding any item that is held; conditions answer from
// the walked state; a mini-game may end won or closed, and the journal may or may not hold a picture; a
// close-up waits until it ends, by its script or (unless modal) by a click outside it; a level ends at its
// top-level "endlocation". Clicks whose chains only disable or hide objects that no condition asks about
// are left out, as they change nothing that the inventory depends on.
#include "engine/core/xml/xmldocument.h"
#include "engine/core/xml/xmlresource.h"
#include "game/Sources/panel/gamepanel.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guiformwindow.h"
#include "sample_game_fixture.h"
#include "tools/scriptc/scriptcompiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

using Node = scriptc::ScriptSourceNode;

const std::set<std::string> IDLE_COMMANDS = {"hint", "sound", "addcard", "showhelp", "hidehelp", "hidelocation"};
// The commands that the inventory, or what can be clicked, depends on.
const std::set<std::string> DECISIVE_COMMANDS = {"addinventory",      "dropinventory", "showlocation",
                                                 "showmodallocation", "endlocation",   "enable"};

bool Decisive(const scriptc::ScriptSourceNode& node) {
    return DECISIVE_COMMANDS.count(node.m_type) ||
           std::any_of(node.m_children.begin(), node.m_children.end(), Decisive);
}

// One moment of play between two clicks.
struct PlayState {
    std::string location;                                     // the location that takes the clicks
    std::vector<std::pair<std::string, const Node*>> waiting; // the parents that wait for a close-up
    std::map<std::string, bool> visible, enabled;             // "location/object"
    std::map<std::string, int> items;                         // held, or flying to their slots
    std::set<std::string> seen;                               // close-ups shown once (their onload ran)
    bool close_up_ended = false;
    bool level_ended = false;

    std::string Key() const {
        std::ostringstream key;
        key << location << '|';
        for (const auto& [name, node] : waiting)
            key << name << ':' << node << ',';
        for (const auto* flags : {&visible, &enabled}) {
            key << '|';
            for (const auto& [name, on] : *flags)
                key << name << '=' << on << ',';
        }
        key << '|';
        for (const auto& [name, count] : items)
            key << name << '=' << count << ',';
        return key.str();
    }
    bool Visible(const std::string& object) const {
        const auto found = visible.find(object);
        return found == visible.end() || found->second;
    }
    bool Enabled(const std::string& object) const {
        const auto found = enabled.find(object);
        return found != enabled.end() && found->second;
    }
};

using Outcomes = std::vector<std::pair<PlayState, bool>>; // the state, and whether the walk stopped there

class SampleInventoryTest : public SampleGameTest {
protected:
    // Reads a location's script from the sources, and those of the close-ups it shows.
    void ReadScripts(const std::string& folder, const std::string& location) {
        if (m_scripts.count(location))
            return;
        const std::filesystem::path file =
            std::filesystem::path(QV_SOURCE_DIR) / "content/data/levels" / folder / (location + ".script");
        std::vector<std::string> errors;
        ASSERT_TRUE(scriptc::ParseScriptText(ReadWholeFile(file), m_scripts[location], errors)) << file;
        std::vector<const Node*> pending = {&m_scripts[location]};
        while (!pending.empty()) {
            const Node* node = pending.back();
            pending.pop_back();
            for (const Node& child : node->m_children)
                pending.push_back(&child);
            if ((node->m_type == "isvisible" || node->m_type == "isenable") && Decisive(*node))
                for (const scriptc::ScriptParam& param : node->m_params)
                    m_observed.insert(Qualified(location, param.m_text));
            if (node->m_type == "click")
                for (const Node& child : node->m_children)
                    m_hands[location][child.m_key].insert(node->m_params.empty() ? "" : node->m_params[0].m_text);
            if ((node->m_type == "showlocation" || node->m_type == "showmodallocation") &&
                node->m_params.at(0).m_text[0] != '_') {
                ASSERT_NO_FATAL_FAILURE(ReadScripts(folder, node->m_params.at(0).m_text));
            }
        }
    }
    // An object path of a script ("name", "child.name", "parent.name") as "location/name".
    std::string Qualified(const std::string& location, const std::string& path) const {
        const size_t dot = path.find('.');
        if (dot == std::string::npos)
            return location + "/" + path;
        const std::string step = path.substr(0, dot);
        return (step == "parent" ? m_level : step) + "/" + path.substr(dot + 1);
    }
    int Held(const PlayState& state) const { return static_cast<int>(state.items.size()); }

    // The results a command can give, each with the state after it; "wait" when a close-up opens.
    std::vector<std::pair<PlayState, std::string>> Command(PlayState state, const Node& node) {
        const std::string& type = node.m_type;
        const auto object = [&](const scriptc::ScriptParam& param) { return Qualified(state.location, param.m_text); };
        std::string result;
        if (type == "click") {
            const std::string hand = node.m_params.empty() ? "" : node.m_params.front().m_text;
            const bool keyed = std::any_of(node.m_children.begin(), node.m_children.end(),
                                           [&](const Node& child) { return child.m_key == m_click_object; });
            if (hand == m_hand && keyed)
                result = m_click_object;
        } else if (type == "enable" || type == "disable") {
            for (const auto& param : node.m_params)
                state.enabled[object(param)] = type == "enable";
        } else if (type == "show" || type == "hide" || type == "flashshow" || type == "flashhide") {
            for (const auto& param : node.m_params)
                state.visible[object(param)] = type == "show" || type == "flashshow";
        } else if (type == "isvisible" || type == "isenable") {
            bool all = true;
            for (const auto& param : node.m_params)
                all = all && (type == "isvisible" ? state.Visible(object(param)) : state.Enabled(object(param)));
            result = all ? "true" : "false";
        } else if (type == "isininventory") {
            bool all = true;
            for (const auto& param : node.m_params)
                all = all && state.items.count(param.m_text) && state.items[param.m_text] >= std::max(param.m_count, 1);
            result = all ? "true" : "false";
        } else if (type == "addinventory") {
            for (const auto& param : node.m_params)
                state.items[param.m_text] += std::max(param.m_count, 1);
            m_most = std::max(m_most, Held(state));
            if (Held(state) > GamePanel::SLOTS && m_overflow.empty()) {
                m_overflow = "line " + std::to_string(node.m_line) + " of " + state.location + " holds";
                for (const auto& [item, count] : state.items)
                    m_overflow += " " + item;
            }
        } else if (type == "dropinventory") {
            for (const auto& param : node.m_params)
                if (state.items.count(param.m_text) && (state.items[param.m_text] -= std::max(param.m_count, 1)) <= 0)
                    state.items.erase(param.m_text);
        } else if (type == "game") {
            return {{state, "win"}, {state, "close"}};
        } else if (type == "isinjournal") {
            return {{state, "true"}, {state, "false"}};
        } else if (type == "showlocation" || type == "showmodallocation") {
            const std::string& name = node.m_params.at(0).m_text;
            if (name[0] != '_') {
                state.waiting.emplace_back(state.location, &node);
                state.location = name;
                if (state.seen.insert(name).second)
                    for (const Node& child : m_scripts.at(name).m_children)
                        if (child.m_type == "onload")
                            for (auto& [after, stopped] : Execute(state, child, ""))
                                state = after;
                return {{state, "wait"}};
            }
        } else if (type == "endlocation") {
            if (state.waiting.empty())
                state.level_ended = true;
            else
                state.close_up_ended = true;
        } else if (!IDLE_COMMANDS.count(type)) {
            ADD_FAILURE() << "line " << node.m_line << ": a command the walk does not know: " << type;
        }
        return {{state, result}};
    }

    // The interpreter's walk of a node's children for a value.
    Outcomes Execute(const PlayState& start, const Node& node, const std::string& value) {
        if (node.m_children.empty() && value.empty())
            return {{start, true}};
        Outcomes done;
        std::vector<std::pair<PlayState, size_t>> pending = {{start, 0}};
        while (!pending.empty()) {
            auto [state, next] = pending.back();
            pending.pop_back();
            while (next < node.m_children.size() &&
                   (node.m_children[next].m_key != value || node.m_children[next].m_type == "onload"))
                ++next;
            if (next == node.m_children.size()) {
                done.emplace_back(state, false);
                continue;
            }
            const Node& child = node.m_children[next];
            for (auto& [after, result] : Command(state, child)) {
                if (result == "wait") {
                    done.emplace_back(after, true);
                    continue;
                }
                for (auto& [end, stopped] : Execute(after, child, result)) {
                    if (stopped)
                        done.emplace_back(end, true);
                    else
                        pending.emplace_back(end, next + 1);
                }
            }
        }
        return done;
    }

    // What a finished walk leads to: an ended close-up gives the word back to its parent's waiting chain.
    std::vector<PlayState> Settle(PlayState state) {
        if (!state.close_up_ended || state.waiting.empty())
            return {state};
        state.close_up_ended = false;
        const auto [parent, node] = state.waiting.back();
        state.waiting.pop_back();
        state.location = parent;
        std::vector<PlayState> settled;
        for (auto& [after, stopped] : Execute(state, *node, ""))
            for (PlayState& end : Settle(after))
                settled.push_back(end);
        return settled;
    }

    // Every click (or the click outside a close-up) that the state allows, and the states after it.
    std::vector<PlayState> Moves(const PlayState& state) {
        std::vector<PlayState> moves;
        const Node& script = m_scripts.at(state.location);
        const bool modal = !state.waiting.empty() && state.waiting.back().second->m_type == "showmodallocation";
        if (!state.waiting.empty() && !modal) {
            PlayState left = state;
            left.close_up_ended = true;
            for (PlayState& end : Settle(left))
                moves.push_back(end);
        }
        std::set<std::string> objects;
        for (const auto& [name, on] : state.enabled)
            if (on && name.rfind(state.location + "/", 0) == 0 && state.Visible(name))
                objects.insert(name.substr(state.location.size() + 1));
        for (const std::string& object : objects)
            for (const std::string& hand : m_hands[state.location][object]) {
                if (!hand.empty() && !state.items.count(hand))
                    continue;
                m_click_object = object;
                m_hand = hand;
                for (auto& [after, stopped] : Execute(state, script, ""))
                    for (PlayState& end : Settle(after))
                        if (!Idle(state, end))
                            moves.push_back(end);
            }
        return moves;
    }

    // A move that enables nothing, shows nothing that can be clicked, and disables or hides only objects
    // that no condition asks about on the way to a decisive command.
    bool Idle(const PlayState& before, const PlayState& after) const {
        if (after.location != before.location || after.waiting != before.waiting || after.items != before.items ||
            after.level_ended)
            return false;
        for (const auto& [name, on] : after.enabled)
            if (on != before.Enabled(name) && (on || m_observed.count(name)))
                return false;
        for (const auto& [name, on] : after.visible)
            if (on != before.Visible(name) && ((on && after.Enabled(name)) || m_observed.count(name)))
                return false;
        return true;
    }

    // Plays a level from each of the inventories it may begin with; the inventories it may end with.
    std::set<std::map<std::string, int>> PlayLevel(const std::string& level,
                                                   const std::set<std::map<std::string, int>>& starts) {
        m_level = level;
        ReadScripts(level, level);
        std::set<std::map<std::string, int>> ends;
        std::set<std::string> visited;
        std::vector<PlayState> pending;
        for (const auto& items : starts) {
            PlayState state;
            state.location = level;
            state.items = items;
            state.seen.insert(level);
            for (const Node& child : m_scripts.at(level).m_children)
                if (child.m_type == "onload")
                    for (auto& [after, stopped] : Execute(state, child, ""))
                        pending.push_back(after);
        }
        while (!pending.empty()) {
            PlayState state = pending.back();
            pending.pop_back();
            if (!visited.insert(state.Key()).second)
                continue;
            if (state.level_ended) {
                ends.insert(state.items);
                continue;
            }
            for (PlayState& next : Moves(state))
                pending.push_back(next);
        }
        m_states += visited.size();
        return ends;
    }

    std::map<std::string, Node> m_scripts;
    std::set<std::string> m_observed;
    // The hands ("" empty, or an item) that a click on an object of a location takes.
    std::map<std::string, std::map<std::string, std::set<std::string>>> m_hands;
    std::string m_level, m_click_object, m_hand;
    int m_most = 0;
    std::string m_overflow; // the first place that holds too many items, and what it holds
    size_t m_states = 0;
};

TEST_F(SampleInventoryTest, NoOrderOfPlayHoldsMoreItemsThanThePanelHasSlots) {
    cXmlResource* stage = cResourceManager::Instance()->GetXml("levels\\stage");
    ASSERT_NE(stage, nullptr);
    std::vector<std::string> levels;
    for (const cXmlNode* node = stage->m_document.GetRoot().GetFirstChild(); node; node = node->GetNext())
        if (node->m_name == "location")
            levels.push_back(GetXmlAttribute(node, "name", ""));
    ReleaseResource(stage);
    ASSERT_EQ(levels.size(), 3u);

    std::set<std::map<std::string, int>> inventories = {{}};
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        inventories = PlayLevel(level, inventories);
        ASSERT_FALSE(inventories.empty()) << "no order of play ends the level";
    }
    EXPECT_LE(m_most, GamePanel::SLOTS) << m_overflow;
    RecordProperty("most_items_held", m_most);
    RecordProperty("states_walked", static_cast<int>(m_states));
}

} // namespace

// The amulet and the medallion stand on the panel beside the game-menu button, each clear of the hint
// buttons above it and of the button itself, so that no star is drawn over them.
TEST_F(SampleInventoryTest, ThePanelsKeepsakesStandClearOfTheHintsAndTheMenuButton) {
    auto* panel = new GUIFormWindow("panel", user);
    cGUIFormResource* form = cResourceManager::Instance()->GetForm("gui\\game_panel\\game_panel");
    ASSERT_NE(form, nullptr);
    panel->AttachForm(form);
    ReleaseResource(form);
    auto box = [&](const std::string& name) -> const BoundingBox* {
        GUIWindow* element = panel->FindChild(name);
        return element && element->m_visual.m_main ? &element->m_visual.m_main->m_bounds : nullptr;
    };
    // The GUI units kept between a keepsake and each other picture: the stars above, the button beside.
    std::vector<std::pair<std::string, float>> others = {{"game_menu", 4.0f}};
    for (int i = 0; i < GamePanel::HINT_BUTTONS; ++i)
        others.emplace_back("hint_" + std::to_string(i), 8.0f);
    for (const char* keepsake : {"amulet", "medalion_half", "medalion_full"}) {
        const BoundingBox* own = box(keepsake);
        ASSERT_NE(own, nullptr) << keepsake;
        for (const auto& [other, gap] : others) {
            const BoundingBox* near = box(other);
            ASSERT_NE(near, nullptr) << other;
            const bool apart =
                own->m_world_max.x + gap <= near->m_world_min.x || near->m_world_max.x + gap <= own->m_world_min.x ||
                own->m_world_max.y + gap <= near->m_world_min.y || near->m_world_max.y + gap <= own->m_world_min.y;
            EXPECT_TRUE(apart) << keepsake << " touches " << other;
        }
    }
}
