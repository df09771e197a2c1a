// The location script compiler: turns a readable description of a command tree into a "cnf" file, the
// format the game's location reader takes, and writes a listing with each node's pre-order index (saved
// games store the script position as that index).
//
// Text form, one node per line, children indented deeper than their parent (spaces only):
//   # a comment
//   onload
//       enable key door
//   click
//       [key] addinventory key:2
//       [door] click "old key"
// A line is an optional key in brackets ("[door]"; no brackets is the empty key), the command type, then
// the parameters: a word or a quoted text, optionally followed by ":" and a signed count. The top-level
// lines are the children of a root node of the type "script".
//
// XML form: the root element is the root node; each node is an element "node" with the attributes "type"
// and "key", holding "param" elements (attributes "text" and "count") and "node" elements in order.
//
// The checks are the reader's own: exactly one "onload", one parameter for the commands that take one
// name, at most one for "click", at least one for the commands that read their first parameter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scriptc {

struct ScriptParam {
    int32_t m_count = 0;
    std::string m_text;
};

struct ScriptSourceNode {
    std::string m_type;
    std::string m_key;
    std::vector<ScriptParam> m_params;
    std::vector<ScriptSourceNode> m_children;
    int m_line = 0; // source line, 0 when unknown
};

// The levels of nodes the game's reader takes, the root included; deeper scripts are refused.
constexpr int MAX_DEPTH = 256;
// The root type of a tree read from the text form.
constexpr const char* ROOT_TYPE = "script";

// Reads the text form; every syntax error is appended to errors as "<source>:N: message", the source
// named by the last CompileScript ("script" before).
bool ParseScriptText(const std::string& text, ScriptSourceNode& root, std::vector<std::string>& errors);
// Reads the XML form.
bool ParseScriptXml(const std::string& text, ScriptSourceNode& root, std::vector<std::string>& errors);
// The reader's checks over the whole tree; the root's own type is not a command.
bool CheckScript(const ScriptSourceNode& root, std::vector<std::string>& errors);
// The "cnf" bytes of the tree.
std::string EncodeScript(const ScriptSourceNode& root);
// One line per node in file order: index, indentation by depth, [key], type and parameters.
std::string ListScript(const ScriptSourceNode& root);

// Appends a warning for each command that opens or hides the location the script belongs to: the game
// refuses a location that holds itself.
void CheckOwnLocation(const ScriptSourceNode& root, const std::string& location, std::vector<std::string>& warnings);

// Parses (the XML form when the source starts with "<" after white space), checks and encodes; errors
// name the source as source_name. With warnings given, the source's file name without its folder and
// extension is the script's location, checked by CheckOwnLocation.
bool CompileScript(const std::string& source, std::string& cnf, std::string& listing, std::vector<std::string>& errors,
                   const std::string& source_name = "script", std::vector<std::string>* warnings = nullptr);

} // namespace scriptc
