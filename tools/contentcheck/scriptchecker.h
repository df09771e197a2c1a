// ScriptChecker: every location script finds its scene, and names only objects its scenes hold, hints its
// location texts hold in every language, locations that exist (not itself, nor from a close-up its own
// level), sounds that exist, items the inventory scene has a model for (and that a script adds, where the
// script asks for one), cards the panel, the stage or the journal takes, journal pictures that a card gives
// and mini-games the factory makes; every item object of a location has a tooltip in every language. The
// close-ups of a level must not open each other along so many paths that the level stops building them,
// and a close-up that no script opens is a warning.
#pragma once

#include "tools/contentcheck/contentindex.h"

#include <set>
#include <string>

namespace contentcheck {

class ScriptChecker {
public:
    explicit ScriptChecker(ContentIndex& index) : m_index(index) {}

    void Run();

private:
    // The items, the journal pictures and the close-ups that the scripts give or open.
    void CollectGiven();
    void CheckScript(const ScriptSource& script);
    // The parameter of a node that names an item, checked against the inventory and what the scripts add.
    void CheckItem(const Origin& at, const std::string& command, const std::string& item, bool needs_adding);
    void CheckLocationTrees();
    void WarnUnopenedCloseUps();

    ContentIndex& m_index;
    std::set<std::string> m_inventory;
    std::set<std::string> m_added_items;
    std::set<int> m_given_pictures;
    std::set<std::pair<std::string, std::string>> m_opened; // level folder and close-up
};

} // namespace contentcheck
