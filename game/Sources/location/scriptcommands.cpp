// The table of the location script's commands and the wait checks of those that can answer "wait".
#include "game/Sources/location/scriptcommands.h"

#include "engine/core/log/logger.h"
#include "game/Sources/hints/hintdialog.h"
#include "game/Sources/location/location.h"
#include "game/Sources/location/locationobject.h"
#include "game/Sources/location/locationpanel.h"
#include "game/Sources/location/locationresource.h"
#include "game/minigames/minigame.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace {

// Hands on the close-up's own result, which is empty once it has closed. A name that matches no
// child is logged at each check and leaves the script waiting.
std::string WaitLocation(Location& location, ScriptNode* node) {
    if (Location* child = location.FindChild(node->GetParamText(0)))
        return child->GetResult();
    QV_LOG_ERROR("%slocation not found", LocationResource::FormatNode(*node).c_str());
    return "wait";
}

// Polls the object of the first parameter alone, even when the command started several.
// FindObjectByPath fills name on failure too, so the message can show it.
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
        return dialog->GetResult();
    QV_LOG_ERROR("%shint not found", LocationResource::FormatNode(*node).c_str());
    return "wait";
}

// The game's result becomes the node's answer, so children can be keyed by the outcome; while it
// is "wait" the script stays here.
std::string WaitGame(Location& location, ScriptNode* node) {
    if (MiniGame* game = location.FindGame(node->GetParamText(0)))
        return game->GetResult();
    QV_LOG_ERROR("%sgame not found", LocationResource::FormatNode(*node).c_str());
    return "wait";
}

std::string WaitHelp(Location&, ScriptNode*) {
    // The empty answer releases the children once the panel is no longer busy.
    return GetLocationPanel()->IsBusy() ? "wait" : "";
}

// The location ends once no gained item is still flying to the panel; both the command and its wait.
std::string EndLocation(Location& location, ScriptNode*) {
    // With an item in flight the command answers "wait" and the script stops on this node. Each
    // later check runs this same function, and the first one that finds no flight ends the
    // location.
    if (GetLocationPanel()->HasFlyingItems())
        return "wait";
    location.CmdEndLocation();
    return "";
}

// The handlers of the rows of SCRIPT_COMMAND_DATA, in its order.
struct Handlers {
    // Used to compare the order with SCRIPT_COMMAND_DATA during the build; the lookup reads the
    // name from the data row.
    const char* m_name;
    ScriptCommand::Handler m_run;
    // Null for a command without a wait check; CheckWait then answers "wait" itself.
    ScriptCommand::Handler m_wait;
};

} // namespace

// The location's friend, so that the handlers reach its commands.
struct ScriptCommandHandlers {
    // The lambdas capture nothing, so they convert to plain function pointers and the whole table
    // can be a constant. A new command needs its row at the same place here and in
    // SCRIPT_COMMAND_DATA. Where the first handler can answer "wait", the second is what later
    // releases the node.
    static constexpr Handlers ROWS[] = {
        {"click", [](Location& l, ScriptNode* n) { return l.CmdClick(n); }, nullptr},
        {"enable", [](Location& l, ScriptNode* n) { return l.CmdEnable(n); }, nullptr},
        {"disable", [](Location& l, ScriptNode* n) { return l.CmdDisable(n); }, nullptr},
        {"show", [](Location& l, ScriptNode* n) { return l.CmdShow(n, "wait"); }, WaitObject},
        {"hide", [](Location& l, ScriptNode* n) { return l.CmdHide(n, "wait"); }, WaitObject},
        {"flashhide", [](Location& l, ScriptNode* n) { return l.CmdFlashHide(n); }, nullptr},
        {"flashshow", [](Location& l, ScriptNode* n) { return l.CmdFlashShow(n); }, nullptr},
        {"showlocation", [](Location& l, ScriptNode* n) { return l.CmdShowLocation(n, true, false); }, WaitLocation},
        {"showmodallocation", [](Location& l, ScriptNode* n) { return l.CmdShowLocation(n, true, true); },
         WaitLocation},
        {"hidelocation", [](Location& l, ScriptNode* n) { return l.CmdShowLocation(n, false, false); }, nullptr},
        {"hint", [](Location& l, ScriptNode* n) { return l.CmdHint(n); }, WaitHint},
        {"isvisible", [](Location& l, ScriptNode* n) { return l.CmdIsVisible(n); }, nullptr},
        {"isenable", [](Location& l, ScriptNode* n) { return l.CmdIsEnable(n); }, nullptr},
        {"onload", [](Location& l, ScriptNode* n) { return l.CmdOnLoad(n); }, nullptr},
        {"endlocation", EndLocation, EndLocation},
        {"addinventory", [](Location& l, ScriptNode* n) { return l.CmdAddInventory(n); }, nullptr},
        {"dropinventory", [](Location& l, ScriptNode* n) { return l.CmdDropInventory(n); }, nullptr},
        {"addcard", [](Location& l, ScriptNode* n) { return l.CmdAddCard(n); }, nullptr},
        {"isininventory", [](Location& l, ScriptNode* n) { return l.CmdIsInInventory(n); }, nullptr},
        {"isinjournal", [](Location& l, ScriptNode* n) { return l.CmdIsInJournal(n); }, nullptr},
        {"game", [](Location& l, ScriptNode* n) { return l.CmdGame(n); }, WaitGame},
        {"showhelp", [](Location& l, ScriptNode* n) { return l.CmdShowHelp(n); }, WaitHelp},
        {"hidehelp", [](Location& l, ScriptNode*) { return l.CmdHideHelp(); }, nullptr},
        {"sound", [](Location& l, ScriptNode* n) { return l.CmdSound(n); }, nullptr},
    };
};

namespace {

constexpr const auto& HANDLERS = ScriptCommandHandlers::ROWS;

// Compares at compile time, which strcmp cannot portably do. For "show" and "showlocation" the
// loop stops at the end of the first, where the terminator differs from 'l', so a prefix does not
// count as equal.
constexpr bool SameName(const char* a, const char* b) {
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

// A row without a handler, or a handler without a row, stops the build here.
constexpr bool HandlersFollowTheRows() {
    // The sizes are compared first, so that the loop can index both tables with one counter.
    if (std::size(HANDLERS) != std::size(SCRIPT_COMMAND_DATA))
        return false;
    for (size_t i = 0; i < std::size(HANDLERS); ++i)
        if (!SameName(HANDLERS[i].m_name, SCRIPT_COMMAND_DATA[i].m_name) || !HANDLERS[i].m_run)
            return false;
    return true;
}
static_assert(HandlersFollowTheRows(), "every row of SCRIPT_COMMAND_DATA needs its handler, in the same order");

template <size_t... I> constexpr std::array<ScriptCommand, sizeof...(I)> JoinHandlers(std::index_sequence<I...>) {
    return {ScriptCommand{SCRIPT_COMMAND_DATA[I], HANDLERS[I].m_run, HANDLERS[I].m_wait}...};
}

// Built at compile time, so lookups work even during static initialization, whatever the order of
// the source files.
constexpr auto COMMANDS = JoinHandlers(std::make_index_sequence<std::size(HANDLERS)>());

} // namespace

// A linear search for the exact name, case included; null when no command has it. The pointer
// leads into the constant table and stays valid, and each command has one address, which is why
// Execute can tell "click" and "onload" by comparing pointers.
const ScriptCommand* FindScriptCommand(const std::string& name) {
    auto found = std::find_if(std::begin(COMMANDS), std::end(COMMANDS),
                              [&](const ScriptCommand& command) { return name == command.m_name; });
    return found == std::end(COMMANDS) ? nullptr : &*found;
}
