// The location script's commands: the row of each (scriptcommanddata.h) with its handler and, for a
// command that can answer "wait", the check that gives its current result.
#pragma once
#include "game/Sources/location/scriptcommanddata.h"

#include <string>

class Location;
struct ScriptNode;

struct ScriptCommand : ScriptCommandData {
    using Handler = std::string (*)(Location&, ScriptNode*);

    Handler m_run;
    Handler m_wait; // null: the command never waits, and a node of it left waiting stays so
};

// The command of that name, or null.
const ScriptCommand* FindScriptCommand(const std::string& name);
