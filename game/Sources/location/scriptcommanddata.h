// The data of the location script's commands, one row each: the name, what the parameters are and name,
// whether the command runs in the "onload" blocks and how the item search walks it. The game joins a
// handler to every row (scriptcommands.h); the script compiler and the content checker read the rows as
// they are. No dependencies, so that the tools can include it without the game.
#pragma once

struct ScriptCommandData {
    // What a node's parameters name; the script collects those names when it loads.
    enum Args { ARGS_OTHER, ARGS_OBJECTS, ARGS_LOCATION, ARGS_GAME, ARGS_HINT };
    // How many parameters a node of the command takes.
    enum Params {
        PARAMS_ANY,
        PARAMS_ONE,         // exactly one name
        PARAMS_SOME,        // at least one: the command reads its first
        PARAMS_AT_MOST_ONE, // none or one
    };
    // What the content check looks each parameter up as.
    enum Names {
        NAMES_NOTHING,
        NAMES_OBJECTS,   // object paths: "name", "parent.name" or "<location>.name"
        NAMES_LOCATIONS, // close-ups of the level; "_<level>" travels to that level
        NAMES_HINTS,     // hints of the location's texts
        NAMES_SOUNDS,    // sounds in audio\game
        NAMES_ITEMS,     // models of the inventory scene
        NAMES_CARDS,     // cards of the panel, the stage or the journal
        NAMES_PICTURES,  // journal pictures that a card gives
        NAMES_GAMES,     // puzzles and documents of the mini-game factory
    };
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

    const char* m_name;
    Args m_args;
    Params m_params;
    Names m_names;
    bool m_on_load; // runs while the "onload" blocks run at the parent's load
    Search m_search;
};

using SCD = ScriptCommandData;

// Every command, in the order of the game's handlers.
inline constexpr ScriptCommandData SCRIPT_COMMAND_DATA[] = {
    {"click", SCD::ARGS_OTHER, SCD::PARAMS_AT_MOST_ONE, SCD::NAMES_NOTHING, false, SCD::SEARCH_CLICK},
    {"enable", SCD::ARGS_OBJECTS, SCD::PARAMS_ANY, SCD::NAMES_OBJECTS, true, SCD::SEARCH_DESCEND},
    {"disable", SCD::ARGS_OBJECTS, SCD::PARAMS_ANY, SCD::NAMES_OBJECTS, true, SCD::SEARCH_REMOVE},
    {"show", SCD::ARGS_OBJECTS, SCD::PARAMS_SOME, SCD::NAMES_OBJECTS, true, SCD::SEARCH_DESCEND},
    {"hide", SCD::ARGS_OBJECTS, SCD::PARAMS_SOME, SCD::NAMES_OBJECTS, true, SCD::SEARCH_REMOVE},
    {"flashhide", SCD::ARGS_OBJECTS, SCD::PARAMS_ANY, SCD::NAMES_OBJECTS, true, SCD::SEARCH_REMOVE},
    {"flashshow", SCD::ARGS_OTHER, SCD::PARAMS_ANY, SCD::NAMES_OBJECTS, true, SCD::SEARCH_DESCEND},
    {"showlocation", SCD::ARGS_LOCATION, SCD::PARAMS_ONE, SCD::NAMES_LOCATIONS, false, SCD::SEARCH_LOCATION},
    {"showmodallocation", SCD::ARGS_LOCATION, SCD::PARAMS_ONE, SCD::NAMES_LOCATIONS, false, SCD::SEARCH_DESCEND},
    {"hidelocation", SCD::ARGS_LOCATION, SCD::PARAMS_ONE, SCD::NAMES_LOCATIONS, false, SCD::SEARCH_DESCEND},
    {"hint", SCD::ARGS_HINT, SCD::PARAMS_ONE, SCD::NAMES_HINTS, false, SCD::SEARCH_DESCEND},
    {"isvisible", SCD::ARGS_OBJECTS, SCD::PARAMS_ANY, SCD::NAMES_OBJECTS, true, SCD::SEARCH_CONDITION},
    {"isenable", SCD::ARGS_OBJECTS, SCD::PARAMS_ANY, SCD::NAMES_OBJECTS, true, SCD::SEARCH_CONDITION},
    {"onload", SCD::ARGS_OTHER, SCD::PARAMS_ANY, SCD::NAMES_NOTHING, true, SCD::SEARCH_DESCEND},
    {"endlocation", SCD::ARGS_OTHER, SCD::PARAMS_ANY, SCD::NAMES_NOTHING, true, SCD::SEARCH_DESCEND},
    {"addinventory", SCD::ARGS_OTHER, SCD::PARAMS_SOME, SCD::NAMES_ITEMS, false, SCD::SEARCH_ADD_ITEM},
    {"dropinventory", SCD::ARGS_OTHER, SCD::PARAMS_SOME, SCD::NAMES_ITEMS, false, SCD::SEARCH_DROP_ITEM},
    {"addcard", SCD::ARGS_OTHER, SCD::PARAMS_SOME, SCD::NAMES_CARDS, false, SCD::SEARCH_ADD_CARD},
    {"isininventory", SCD::ARGS_OTHER, SCD::PARAMS_ANY, SCD::NAMES_ITEMS, true, SCD::SEARCH_CONDITION},
    {"isinjournal", SCD::ARGS_OTHER, SCD::PARAMS_ANY, SCD::NAMES_PICTURES, true, SCD::SEARCH_JOURNAL},
    {"game", SCD::ARGS_GAME, SCD::PARAMS_ONE, SCD::NAMES_GAMES, false, SCD::SEARCH_GAME},
    {"showhelp", SCD::ARGS_OTHER, SCD::PARAMS_SOME, SCD::NAMES_NOTHING, false, SCD::SEARCH_DESCEND},
    {"hidehelp", SCD::ARGS_OTHER, SCD::PARAMS_ANY, SCD::NAMES_NOTHING, false, SCD::SEARCH_DESCEND},
    {"sound", SCD::ARGS_OBJECTS, SCD::PARAMS_SOME, SCD::NAMES_SOUNDS, false, SCD::SEARCH_DESCEND},
};

// The row of that name, or null.
constexpr const ScriptCommandData* FindScriptCommandData(const char* name) {
    for (const ScriptCommandData& row : SCRIPT_COMMAND_DATA) {
        int i = 0;
        while (row.m_name[i] && row.m_name[i] == name[i])
            ++i;
        if (row.m_name[i] == name[i])
            return &row;
    }
    return nullptr;
}
