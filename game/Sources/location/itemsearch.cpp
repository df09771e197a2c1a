// The item search: its result, the location's search (its walk in itemsearchwalk.cpp) and whether the
// cursor lies over what it found.
#include "engine/model/modelinstance.h"
#include "game/Sources/location/itemsearchwalk.h"
#include "game/Sources/location/location.h"
#include "game/Sources/location/locationobject.h"
#include "gui/include/guimodelutil.h"
#include "gui/include/guisystem.h"

#include <algorithm>

// Any number outside the first three cases, GAME_TARGETS included, selects the game list, so a
// wrong index raises no error.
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

// Shares the switch of the other overload. Casting const away is sound here because that overload
// only returns a reference and changes nothing.
const std::vector<SearchEntry>& ItemSearchResult::List(int list) const {
    return const_cast<ItemSearchResult*>(this)->List(list);
}

bool ItemSearchResult::IsEmpty() const {
    return m_item_targets.empty() && m_action_targets.empty() && m_location_targets.empty() && m_game_targets.empty();
}

// The pointer leads into this result's own vector, so it is good only until that list changes or
// the result goes away.
const SearchEntry* ItemSearchResult::FirstTarget() const {
    for (int list = 0; list < LIST_COUNT; ++list)
        if (!List(list).empty())
            return &List(list).front();
    return nullptr;
}

// The walk appends to result and does not clear it, so a caller that wants a fresh answer passes
// an empty one.
void Location::ItemSearch(ScriptNode* node, const std::string& value, const std::string& tag, ItemSearchResult& result,
                          bool include_hidden, bool* touched) {
    ItemSearchWalk(*this, result, include_hidden).Walk(node, value, tag, touched);
}

void Location::AddSearchEntry(std::vector<SearchEntry>& list, const std::string& name, const std::string& use_item,
                              bool include_hidden) {
    const LocationObject* object = m_objects.FindScripted(name);
    if (!object || (!include_hidden && !IsSearchable(*object)))
        return;
    // The first entry for an object wins: if "door" is listed with the item "key" and is found
    // again with no item, the entry with "key" stays.
    if (std::any_of(list.begin(), list.end(), [&](const SearchEntry& entry) { return entry.m_name == name; }))
        return;
    // IsCursorOverAny tests the stored box without refreshing it, so the box is brought up to date
    // here.
    if (object->m_model)
        object->m_model->UpdateBoundingBox();
    list.push_back({name, use_item, this, object->GetBoundsCentre()});
}

bool Location::IsCursorOverAny(const std::vector<SearchEntry>& list) const {
    if (!GUISystem::Existing())
        return false;
    const Ray pick = CursorPickRay();
    // Entries hold names, not object pointers, so each test looks the object up again and passes
    // over one that is gone or has no model.
    for (const SearchEntry& entry : list) {
        const Location* owner = entry.m_owner ? entry.m_owner : this;
        const LocationObject* object = owner->FindObject(entry.m_name);
        if (object && object->m_model && object->m_model->m_bounds.IntersectsSegment(pick.origin, pick.vector))
            return true;
    }
    return false;
}

void Location::RefreshSearch() {
    // The search only appends, so without this reset the targets of earlier frames would pile up.
    m_search = ItemSearchResult();
    ItemSearch(m_root, "", "", m_search, false);
}

// Item and action targets are left out: only ways into a child location or a mini-game count here.
bool Location::IsCursorOverTargets() const {
    return IsCursorOverAny(m_search.m_location_targets) || IsCursorOverAny(m_search.m_game_targets);
}

bool FindHintTarget(Location& location, SearchEntry& target) {
    Location& searched = location.HintedLocation();
    // A result of its own keeps the hint from disturbing m_search, which answers the cursor.
    ItemSearchResult result;
    searched.ItemSearch(searched.GetRoot(), "", "", result, false);
    const SearchEntry* first = result.FirstTarget();
    if (!first)
        return false;
    // Copied because first points into the local result, which ends with this call. When nothing
    // is found, target keeps what the caller had in it.
    target = *first;
    target.m_point.z = 0.0f;
    return true;
}
