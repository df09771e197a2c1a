// ItemSearchResult: what the player can do in a location now, as the item search finds it: objects that
// give an item, objects that take one or are cleared away, objects that open a child location in which
// something can be done, and objects that lead to a mini-game not yet won.
#pragma once
#include "engine/core/maths/vector3.h"

#include <string>
#include <vector>

class Location;

struct SearchEntry {
    std::string m_name;     // the object to click
    std::string m_use_item; // the item to use on it, or the last clicked object's name
    Location* m_owner = nullptr;
    cVector3 m_point;
};

struct ItemSearchResult {
    static constexpr int ITEM_TARGETS = 0;
    static constexpr int ACTION_TARGETS = 1;
    static constexpr int LOCATION_TARGETS = 2;
    static constexpr int GAME_TARGETS = 3;
    static constexpr int LIST_COUNT = 4;

    std::vector<SearchEntry> m_item_targets;
    std::vector<SearchEntry> m_action_targets;
    std::vector<SearchEntry> m_location_targets;
    std::vector<SearchEntry> m_game_targets;

    std::vector<SearchEntry>& List(int list);
    const std::vector<SearchEntry>& List(int list) const;
    bool IsEmpty() const;
    // The first entry of the first list that is not empty, in list order; null when all are empty.
    const SearchEntry* FirstTarget() const;
};

// The hint's target: the first target of the item search from the script root of the location's waited
// child location when there is one, otherwise of the location itself; false when there is none.
bool FindHintTarget(Location& location, SearchEntry& target);
