// The location script's commands, one row each: the name, what the parameters name, whether the command
// runs in the "onload" blocks, how the item search walks it, its handler and, for a command that can
// answer "wait", the check that gives its current result.
#pragma once
#include <string>

class Location;
struct ScriptNode;

struct ScriptCommand {
    // What a node's parameters name; the script collects those names when it loads.
    enum Args { ARGS_OTHER, ARGS_OBJECTS, ARGS_LOCATION, ARGS_GAME, ARGS_HINT };
    // How the item search treats a node of the command.
    enum Search {
        SEARCH_DESCEND,   // walks the children with no value
        SEARCH_CLICK,     // follows the click the player could make now
        SEARCH_CONDITION, // walks the children keyed by the command's answer
        SEARCH_JOURNAL,   // likewise, except when the answer is "false"
        SEARCH_LOCATION,  // a close-up with something to do in it is a target
        SEARCH_GAME,      // an unwon mini-game's clicked object is a target
        SEARCH_ADD_CARD,  // the clicked object gives a hint card
        SEARCH_ADD_ITEM,  // the clicked object gives an item
        SEARCH_DROP_ITEM, // the clicked object takes an item
        SEARCH_REMOVE,    // the clicked object goes away
    };
    using Handler = std::string (*)(Location&, ScriptNode*);

    const char* m_name;
    Args m_args;
    bool m_on_load; // runs while the "onload" blocks run at the parent's load
    Search m_search;
    Handler m_run;
    Handler m_wait; // null: the command never waits, and a node of it left waiting stays so
};

// The command of that name, or null.
const ScriptCommand* FindScriptCommand(const std::string& name);
