// ItemSearchWalk: the item search's walk over one location's script, which follows every click the player
// could make now and notes the objects behind which something happens. Only the condition commands and the
// inventory test are evaluated, and they only read; the location's last click is put back before a walk
// under a use of an item returns.
#pragma once
#include <string>

class Location;
class LocationObject;
struct ItemSearchResult;
struct ScriptNode;

class ItemSearchWalk {
public:
    // A walk that fills result; include_hidden takes objects that are hidden or disabled too.
    ItemSearchWalk(Location& location, ItemSearchResult& result, bool include_hidden);

    // Walks the children of node keyed by value below tag; touched, when given, is set at a command that
    // gives or takes something.
    void Walk(ScriptNode* node, const std::string& value, const std::string& tag, bool* touched);

private:
    // One child the walk takes: what its command finds, and the walk below it.
    void Visit(ScriptNode* child, const std::string& child_tag, bool* touched);

    Location& m_location;
    ItemSearchResult& m_result;
    const bool m_include_hidden;
};

// The object is shown and enabled: the search takes it.
bool IsSearchable(const LocationObject& object);
