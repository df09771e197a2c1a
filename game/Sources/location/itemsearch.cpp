// The item search: the walk over a location's script that follows every click the player could make now
// and notes the objects behind which something happens. Only the condition commands and the inventory
// test are evaluated, and they only read; m_last_click is put back before the walk returns.
#include "engine/model/modelinstance.h"
#include "game/Sources/location/location.h"
#include "game/Sources/location/locationobject.h"
#include "game/Sources/location/locationpanel.h"
#include "game/Sources/location/locationresource.h"
#include "game/Sources/location/scriptcommands.h"
#include "game/minigames/minigame.h"
#include "gui/include/guimodelutil.h"
#include "gui/include/guisystem.h"

#include <algorithm>

namespace {

const char* const CLICK_TAG = "item_search";

bool IsSearchable(const LocationObject& object) {
    return object.m_state == LocationObject::STATE_SHOWN && object.m_enabled;
}

} // namespace

std::vector<SearchEntry>& ItemSearchResult::List(int list) {
    switch (list) {
    case ITEM_TARGETS:
        return m_item_targets;
    case ACTION_TARGETS:
        return m_action_targets;
    case LOCATION_TARGETS:
        return m_location_targets;
    default:
        return m_game_targets;
    }
}

const std::vector<SearchEntry>& ItemSearchResult::List(int list) const {
    return const_cast<ItemSearchResult*>(this)->List(list);
}

bool ItemSearchResult::IsEmpty() const {
    return m_item_targets.empty() && m_action_targets.empty() && m_location_targets.empty() && m_game_targets.empty();
}

const SearchEntry* ItemSearchResult::FirstTarget() const {
    for (int list = 0; list < LIST_COUNT; ++list)
        if (!List(list).empty())
            return &List(list).front();
    return nullptr;
}

void Location::ItemSearch(ScriptNode* node, const std::string& value, const std::string& tag, ItemSearchResult& result,
                          bool include_hidden, bool* touched) {
    // Below a click each child is keyed by its object, which also tags what lies below it.
    const bool clicks = tag == CLICK_TAG;
    for (ScriptNode* child : node->m_children) {
        const std::string& match = clicks ? child->m_key : value;
        const std::string& child_tag = clicks ? child->m_key : tag;
        if (clicks) {
            auto found = m_script_object_map.find(child->m_key);
            if (found == m_script_object_map.end())
                continue;
            if (!include_hidden && !IsSearchable(*found->second))
                continue;
        }
        if (child->m_done || child->m_key != match)
            continue;
        const ScriptCommand* command = child->m_command;
        const ScriptCommand::Search search = command ? command->m_search : ScriptCommand::SEARCH_DESCEND;
        if (search == ScriptCommand::SEARCH_CLICK) {
            if (child->m_params.empty()) {
                ItemSearch(child, "", CLICK_TAG, result, include_hidden, touched);
                continue;
            }
            const ScriptNode::Param& param = child->m_params.front();
            if (!GetLocationPanel()->HasItem(param.m_text, param.m_count))
                continue;
            const std::string last_click = m_last_click;
            m_last_click = param.m_text;
            ItemSearch(child, "", CLICK_TAG, result, include_hidden, touched);
            m_last_click = last_click;
        } else if (search == ScriptCommand::SEARCH_CONDITION) {
            ItemSearch(child, command->m_run(*this, child), child_tag, result, include_hidden, touched);
        } else if (search == ScriptCommand::SEARCH_JOURNAL) {
            const std::string answer = command->m_run(*this, child);
            if (answer != "false")
                ItemSearch(child, answer, child_tag, result, include_hidden, touched);
        } else if (search == ScriptCommand::SEARCH_LOCATION) {
            Location* location = FindChild(child->GetParamText(0));
            if (!location)
                continue;
            ItemSearchResult inner;
            location->ItemSearch(location->m_root, "", "", inner, false, touched);
            if (!inner.IsEmpty())
                AddSearchEntry(result.m_location_targets, location->m_name, "", true);
        } else if (search == ScriptCommand::SEARCH_GAME) {
            auto game = m_games.find(child->GetParamText(0));
            if (game == m_games.end() || !game->second || game->second->IsWon())
                continue;
            const ScriptNode* clicked = child;
            while (clicked->m_parent && clicked->m_parent->m_type != "click")
                clicked = clicked->m_parent;
            if (!clicked->m_parent)
                continue;
            ModelInstance* model = FindObjectModel(clicked->m_key);
            if (!model)
                continue;
            model->UpdateBoundingBox();
            result.m_game_targets.push_back({clicked->m_key, "", this, model->m_bounds.m_center});
        } else if (search == ScriptCommand::SEARCH_ADD_CARD) {
            if (touched)
                *touched = true;
            const std::string card = child->GetParamText(0);
            if (child_tag.rfind("pcard", 0) != 0 && card != "add_hint")
                AddSearchEntry(result.m_action_targets, child_tag, m_last_click, include_hidden);
        } else if (search == ScriptCommand::SEARCH_ADD_ITEM && !child_tag.empty()) {
            if (touched)
                *touched = true;
            AddSearchEntry(result.m_item_targets, child_tag, "", include_hidden);
        } else if (search == ScriptCommand::SEARCH_DROP_ITEM && !child_tag.empty()) {
            if (touched)
                *touched = true;
            AddSearchEntry(result.m_action_targets, child_tag, child->GetParamText(0), include_hidden);
        } else if (search == ScriptCommand::SEARCH_REMOVE && !child_tag.empty() && !touched) {
            const size_t items = result.m_item_targets.size();
            bool gives = false;
            ItemSearch(child, "", child_tag, result, include_hidden, &gives);
            if (result.m_item_targets.size() == items && !gives)
                AddSearchEntry(result.m_action_targets, child_tag, m_last_click, include_hidden);
        } else {
            ItemSearch(child, "", child_tag, result, include_hidden, touched);
        }
    }
}

void Location::AddSearchEntry(std::vector<SearchEntry>& list, const std::string& name, const std::string& use_item,
                              bool include_hidden) {
    auto found = m_script_object_map.find(name);
    if (found == m_script_object_map.end())
        return;
    const LocationObject& object = *found->second;
    if (!include_hidden && !IsSearchable(object))
        return;
    if (std::any_of(list.begin(), list.end(), [&](const SearchEntry& entry) { return entry.m_name == name; }))
        return;
    if (object.m_model)
        object.m_model->UpdateBoundingBox();
    list.push_back({name, use_item, this, object.GetBoundsCentre()});
}

bool Location::IsCursorOverAny(const std::vector<SearchEntry>& list) const {
    if (!GUISystem::Existing())
        return false;
    const Ray pick = CursorPickRay();
    for (const SearchEntry& entry : list) {
        const Location* owner = entry.m_owner ? entry.m_owner : this;
        const LocationObject* object = owner->FindObject(entry.m_name);
        if (object && object->m_model && object->m_model->m_bounds.IntersectsSegment(pick.origin, pick.vector))
            return true;
    }
    return false;
}

void Location::RefreshSearch() {
    m_search = ItemSearchResult();
    ItemSearch(m_root, "", "", m_search, false);
}

bool Location::IsCursorOverTargets() const {
    return IsCursorOverAny(m_search.m_location_targets) || IsCursorOverAny(m_search.m_game_targets);
}

bool FindHintTarget(Location& location, SearchEntry& target) {
    Location& searched = location.HintedLocation();
    ItemSearchResult result;
    searched.ItemSearch(searched.GetRoot(), "", "", result, false);
    const SearchEntry* first = result.FirstTarget();
    if (!first)
        return false;
    target = *first;
    target.m_point.z = 0.0f;
    return true;
}
