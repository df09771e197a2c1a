// The item search's walk over a location's script (itemsearchwalk.h).
#include "game/Sources/location/itemsearchwalk.h"

#include "engine/model/modelinstance.h"
#include "game/Sources/location/location.h"
#include "game/Sources/location/locationobject.h"
#include "game/Sources/location/locationpanel.h"
#include "game/Sources/location/locationresource.h"
#include "game/Sources/location/scriptcommands.h"
#include "game/minigames/minigame.h"

namespace {

// Passed as the tag for the level directly below a click, where node keys are object names. Deeper
// down the tag is the object's name itself.
const char* const CLICK_TAG = "item_search";

} // namespace

bool IsSearchable(const LocationObject& object) {
    return object.m_state == LocationObject::STATE_SHOWN && object.m_enabled;
}

ItemSearchWalk::ItemSearchWalk(Location& location, ItemSearchResult& result, bool include_hidden)
    : m_location(location), m_result(result), m_include_hidden(include_hidden) {}

// Works in two modes. Below an ordinary node only children whose key equals value are visited:
// with the value "true", a child keyed "true" is taken and one keyed "false" is not. Directly
// below a click, each child's key names an object, and that name becomes the tag for everything
// under it.
void ItemSearchWalk::Walk(ScriptNode* node, const std::string& value, const std::string& tag, bool* touched) {
    // Below a click each child is keyed by its object, which also tags what lies below it.
    const bool clicks = tag == CLICK_TAG;
    for (ScriptNode* child : node->m_children) {
        const std::string& match = clicks ? child->m_key : value;
        const std::string& child_tag = clicks ? child->m_key : tag;
        if (clicks) {
            const LocationObject* object = m_location.m_objects.FindScripted(child->m_key);
            // An object the player cannot click now closes its whole branch, so nothing behind it
            // is reported.
            if (!object || (!m_include_hidden && !IsSearchable(*object)))
                continue;
        }
        // Below a click match is the child's own key, so there only the done flag can reject it.
        if (child->m_done || child->m_key != match)
            continue;
        Visit(child, child_tag, touched);
    }
}

// Chooses by the search kind of the node's command. A node without a command, or one whose extra
// conditions fail in a branch below, reaches the last branch and is walked through with an empty
// value and the same tag. Commands that record a target are not walked further.
void ItemSearchWalk::Visit(ScriptNode* child, const std::string& child_tag, bool* touched) {
    const ScriptCommand* command = child->m_command;
    const ScriptCommand::Search search = command ? command->m_search : ScriptCommand::SEARCH_DESCEND;
    if (search == ScriptCommand::SEARCH_CLICK) {
        if (child->m_params.empty()) {
            Walk(child, "", CLICK_TAG, touched);
            return;
        }
        const ScriptNode::Param& param = child->m_params.front();
        // Without the needed item in the panel, everything behind this use is out of reach and is
        // skipped.
        if (!GetLocationPanel()->HasItem(param.m_text, param.m_count))
            return;
        // The item stands in for the last click during the walk, so a card or a removal found
        // below is recorded with it: the item "key" used on "door" gives the entry door with key.
        // The old value must return, because the location uses it for real clicks.
        const std::string last_click = m_location.m_last_click;
        m_location.m_last_click = param.m_text;
        Walk(child, "", CLICK_TAG, touched);
        m_location.m_last_click = last_click;
    } else if (search == ScriptCommand::SEARCH_CONDITION) {
        // The condition runs against the present state, and its answer is the value that picks the
        // branch to walk.
        Walk(child, command->m_run(m_location, child), child_tag, touched);
    } else if (search == ScriptCommand::SEARCH_JOURNAL) {
        const std::string answer = command->m_run(m_location, child);
        // After the answer "false" the walk stops here, even if the script has children keyed by
        // it.
        if (answer != "false")
            Walk(child, answer, child_tag, touched);
    } else if (search == ScriptCommand::SEARCH_LOCATION) {
        Location* location = m_location.FindChild(child->GetParamText(0));
        if (!location)
            return;
        // The child's script is searched from its root into a separate result, since its entries
        // belong to the child. Here it only matters whether there are any.
        ItemSearchResult inner;
        location->ItemSearch(location->GetRoot(), "", "", inner, false, touched);
        // The entry is made through the scripted object that bears the child's name; without such
        // an object nothing is added. Passing true takes it even when it is hidden or disabled.
        if (!inner.IsEmpty())
            m_location.AddSearchEntry(m_result.m_location_targets, location->GetName(), "", true);
    } else if (search == ScriptCommand::SEARCH_GAME) {
        const MiniGame* game = m_location.FindGame(child->GetParamText(0));
        if (!game || game->IsWon())
            return;
        // Climbs to the node directly under a "click", whose key is the object that leads to the
        // game. For click, then "door", then a condition, then this node, it stops at "door". A
        // game started outside any click has no such node and is left out.
        const ScriptNode* clicked = child;
        while (clicked->m_parent && clicked->m_parent->m_type != "click")
            clicked = clicked->m_parent;
        if (!clicked->m_parent)
            return;
        ModelInstance* model = m_location.FindObjectModel(clicked->m_key);
        if (!model)
            return;
        model->UpdateBoundingBox();
        m_result.m_game_targets.push_back({clicked->m_key, "", &m_location, model->m_bounds.m_center});
    } else if (search == ScriptCommand::SEARCH_ADD_CARD) {
        if (touched)
            *touched = true;
        const std::string card = child->GetParamText(0);
        // Cards under a tag that begins with "pcard", and the card "add_hint", still set touched
        // but are not targets of their own.
        if (child_tag.rfind("pcard", 0) != 0 && card != "add_hint")
            m_location.AddSearchEntry(m_result.m_action_targets, child_tag, m_location.m_last_click, m_include_hidden);
    } else if (search == ScriptCommand::SEARCH_ADD_ITEM && !child_tag.empty()) {
        if (touched)
            *touched = true;
        m_location.AddSearchEntry(m_result.m_item_targets, child_tag, "", m_include_hidden);
    } else if (search == ScriptCommand::SEARCH_DROP_ITEM && !child_tag.empty()) {
        if (touched)
            *touched = true;
        // The item the command takes is recorded as the one to use on the object.
        m_location.AddSearchEntry(m_result.m_action_targets, child_tag, child->GetParamText(0), m_include_hidden);
    } else if (search == ScriptCommand::SEARCH_REMOVE && !child_tag.empty() && !touched) {
        // A removal is a target of its own only if nothing is given or taken below it. The inner
        // walk gets &gives as touched, which also sends nested removals to the last branch, so
        // only the outermost one can be recorded.
        const size_t items = m_result.m_item_targets.size();
        bool gives = false;
        Walk(child, "", child_tag, &gives);
        if (m_result.m_item_targets.size() == items && !gives)
            m_location.AddSearchEntry(m_result.m_action_targets, child_tag, m_location.m_last_click, m_include_hidden);
    } else {
        Walk(child, "", child_tag, touched);
    }
}
