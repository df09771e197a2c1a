// The table of the location script's commands and the wait checks of those that can answer "wait".
#include "game/Sources/location/scriptcommands.h"

#include "engine/core/logger.h"
#include "game/Sources/hints/hintdialog.h"
#include "game/Sources/location/location.h"
#include "game/Sources/location/locationobject.h"
#include "game/Sources/location/locationpanel.h"
#include "game/Sources/location/locationresource.h"
#include "game/minigames/minigame.h"

#include <algorithm>
#include <iterator>

namespace {

std::string WaitLocation(Location& location, ScriptNode* node) {
    if (Location* child = location.FindChild(node->GetParamText(0)))
        return child->GetResult();
    QV_LOG_ERROR("%slocation not found", LocationResource::FormatNode(*node).c_str());
    return "wait";
}

std::string WaitObject(Location& location, ScriptNode* node) {
    if (node->m_params.empty())
        return "wait";
    std::string name;
    Location* owner = location.FindObjectByPath(node->GetParamText(0), name);
    if (LocationObject* object = owner ? owner->FindObject(name) : nullptr)
        return object->m_result;
    QV_LOG_ERROR("%sitem %s not found", LocationResource::FormatNode(*node).c_str(), name.c_str());
    return "wait";
}

std::string WaitHint(Location& location, ScriptNode* node) {
    if (HintDialog* dialog = location.FindHintDialog(node->GetParamText(0)))
        return dialog->m_result;
    QV_LOG_ERROR("%shint not found", LocationResource::FormatNode(*node).c_str());
    return "wait";
}

std::string WaitGame(Location& location, ScriptNode* node) {
    if (MiniGame* game = location.FindGame(node->GetParamText(0)))
        return game->GetResult();
    QV_LOG_ERROR("%sgame not found", LocationResource::FormatNode(*node).c_str());
    return "wait";
}

std::string WaitHelp(Location&, ScriptNode*) {
    return GetLocationPanel()->IsBusy() ? "wait" : "";
}

// The location ends once no gained item is still flying to the panel; both the command and its wait.
std::string EndLocation(Location& location, ScriptNode*) {
    if (GetLocationPanel()->HasFlyingItems())
        return "wait";
    location.CmdEndLocation();
    return "";
}

using SC = ScriptCommand;

const ScriptCommand COMMANDS[] = {
    {"click", SC::ARGS_OTHER, false, SC::SEARCH_CLICK, [](Location& l, ScriptNode* n) { return l.CmdClick(n); },
     nullptr},
    {"enable", SC::ARGS_OBJECTS, true, SC::SEARCH_DESCEND, [](Location& l, ScriptNode* n) { return l.CmdEnable(n); },
     nullptr},
    {"disable", SC::ARGS_OBJECTS, true, SC::SEARCH_REMOVE, [](Location& l, ScriptNode* n) { return l.CmdDisable(n); },
     nullptr},
    {"show", SC::ARGS_OBJECTS, true, SC::SEARCH_DESCEND,
     [](Location& l, ScriptNode* n) { return l.CmdShow(n, "wait"); }, WaitObject},
    {"hide", SC::ARGS_OBJECTS, true, SC::SEARCH_REMOVE, [](Location& l, ScriptNode* n) { return l.CmdHide(n, "wait"); },
     WaitObject},
    {"flashhide", SC::ARGS_OBJECTS, true, SC::SEARCH_REMOVE,
     [](Location& l, ScriptNode* n) { return l.CmdFlashHide(n); }, nullptr},
    {"flashshow", SC::ARGS_OTHER, true, SC::SEARCH_DESCEND,
     [](Location& l, ScriptNode* n) { return l.CmdFlashShow(n); }, nullptr},
    {"showlocation", SC::ARGS_LOCATION, false, SC::SEARCH_LOCATION,
     [](Location& l, ScriptNode* n) { return l.CmdShowLocation(n, true, false); }, WaitLocation},
    {"showmodallocation", SC::ARGS_LOCATION, false, SC::SEARCH_DESCEND,
     [](Location& l, ScriptNode* n) { return l.CmdShowLocation(n, true, true); }, WaitLocation},
    {"hidelocation", SC::ARGS_LOCATION, false, SC::SEARCH_DESCEND,
     [](Location& l, ScriptNode* n) { return l.CmdShowLocation(n, false, false); }, nullptr},
    {"hint", SC::ARGS_HINT, false, SC::SEARCH_DESCEND, [](Location& l, ScriptNode* n) { return l.CmdHint(n); },
     WaitHint},
    {"isvisible", SC::ARGS_OBJECTS, true, SC::SEARCH_CONDITION,
     [](Location& l, ScriptNode* n) { return l.CmdIsVisible(n); }, nullptr},
    {"isenable", SC::ARGS_OBJECTS, true, SC::SEARCH_CONDITION,
     [](Location& l, ScriptNode* n) { return l.CmdIsEnable(n); }, nullptr},
    {"onload", SC::ARGS_OTHER, true, SC::SEARCH_DESCEND, [](Location& l, ScriptNode* n) { return l.CmdOnLoad(n); },
     nullptr},
    {"endlocation", SC::ARGS_OTHER, true, SC::SEARCH_DESCEND, EndLocation, EndLocation},
    {"addinventory", SC::ARGS_OTHER, false, SC::SEARCH_ADD_ITEM,
     [](Location& l, ScriptNode* n) { return l.CmdAddInventory(n); }, nullptr},
    {"dropinventory", SC::ARGS_OTHER, false, SC::SEARCH_DROP_ITEM,
     [](Location& l, ScriptNode* n) { return l.CmdDropInventory(n); }, nullptr},
    {"addcard", SC::ARGS_OTHER, false, SC::SEARCH_ADD_CARD, [](Location& l, ScriptNode* n) { return l.CmdAddCard(n); },
     nullptr},
    {"isininventory", SC::ARGS_OTHER, true, SC::SEARCH_CONDITION,
     [](Location& l, ScriptNode* n) { return l.CmdIsInInventory(n); }, nullptr},
    {"isinjournal", SC::ARGS_OTHER, true, SC::SEARCH_JOURNAL,
     [](Location& l, ScriptNode* n) { return l.CmdIsInJournal(n); }, nullptr},
    {"game", SC::ARGS_GAME, false, SC::SEARCH_GAME, [](Location& l, ScriptNode* n) { return l.CmdGame(n); }, WaitGame},
    {"showhelp", SC::ARGS_OTHER, false, SC::SEARCH_DESCEND, [](Location& l, ScriptNode* n) { return l.CmdShowHelp(n); },
     WaitHelp},
    {"hidehelp", SC::ARGS_OTHER, false, SC::SEARCH_DESCEND, [](Location& l, ScriptNode*) { return l.CmdHideHelp(); },
     nullptr},
    {"sound", SC::ARGS_OBJECTS, false, SC::SEARCH_DESCEND, [](Location& l, ScriptNode* n) { return l.CmdSound(n); },
     nullptr},
};

} // namespace

const ScriptCommand* FindScriptCommand(const std::string& name) {
    auto found = std::find_if(std::begin(COMMANDS), std::end(COMMANDS),
                              [&](const ScriptCommand& command) { return name == command.m_name; });
    return found == std::end(COMMANDS) ? nullptr : &*found;
}
