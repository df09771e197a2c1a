/*
 * Turns a script's source into a tree of ScriptSourceNode, checks the tree, and writes it out
 * twice: as length-prefixed binary and as a readable listing. CompileScript runs the steps in
 * order and stops before encoding when parsing or checking has failed. Both parsers fill the same
 * tree, so the check and the two writers do not depend on the source form. Encode and List walk a
 * node before its children and the children in order, which makes the listing's indices match the
 * order of nodes in the binary. Error texts take their source name from t_source, kept per thread.
 */
#include "tools/scriptc/scriptcompiler.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/xml/xmldocument.h"
#include "game/Sources/location/scriptcommanddata.h"
#include "tools/toolio/toolio.h"

#include <cctype>
#include <charconv>

namespace scriptc {

namespace {

// The name errors give the source.
thread_local std::string t_source = "script";

std::string At(int line, const std::string& message) {
    return toolio::At(t_source, line, message);
}

// Accepts the text only when all of it is one decimal number that fits 32 bits: "2" and "-3" pass;
// "2x", "+3" and the empty text do not. On failure count keeps its value, which ParseLine relies
// on when a colon turns out to belong to a name.
bool ParseCount(const std::string& text, int32_t& count) {
    const char* end = text.data() + text.size();
    int32_t value = 0;
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || last != end || text.empty())
        return false;
    count = value;
    return true;
}

// Splits one line (indentation removed) into its key, type and parameters.
bool ParseLine(const std::string& text, int line, ScriptSourceNode& node, std::vector<std::string>& errors) {
    size_t i = 0;
    const auto skip_space = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    node.m_line = line;
    // Reads the first character without a length test: the caller must pass a line that is not
    // empty, and ParseScriptText skips empty ones before it calls.
    if (text[i] == '[') {
        const size_t close = text.find(']', i);
        if (close == std::string::npos) {
            errors.push_back(At(line, "unclosed key"));
            return false;
        }
        // The key is taken as it stands, spaces included; "[]" gives the empty key, the same as no
        // brackets.
        node.m_key = text.substr(i + 1, close - i - 1);
        i = close + 1;
    }
    bool first = true;
    // Blanks are skipped before the length is tested, so spaces at the end of a line end the loop
    // instead of adding an empty parameter.
    while (skip_space(), i < text.size()) {
        ScriptParam param;
        std::string suffix;
        bool quoted = false;
        if (text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            if (close == std::string::npos) {
                errors.push_back(At(line, "unclosed quote"));
                return false;
            }
            param.m_text = text.substr(i + 1, close - i - 1);
            quoted = true;
            i = close + 1;
        }
        // What follows up to the next blank goes to one of two places: after a closing quote it is
        // a suffix that must prove to be a count, otherwise it is the word itself.
        std::string& rest = quoted ? suffix : param.m_text;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            rest += text[i++];
        // The first word becomes the command type whole, before any count is split off, and it may
        // not be quoted.
        if (first) {
            if (param.m_text.empty() || quoted) {
                errors.push_back(At(line, "no command type"));
                return false;
            }
            node.m_type = param.m_text;
            first = false;
            continue;
        }
        if (quoted) {
            // A quoted text keeps its colons; only ":count" may follow the closing quote.
            if (!suffix.empty() && (suffix[0] != ':' || !ParseCount(suffix.substr(1), param.m_count))) {
                errors.push_back(At(line, "bad count \"" + suffix + "\""));
                return false;
            }
        } else {
            // "name:count"; a colon not followed by a number is part of the name.
            const size_t colon = param.m_text.rfind(':');
            // The last colon decides: "a:b:3" becomes the name "a:b" with the count 3, while
            // "door:left" stays whole with the count 0. The name is cut only after the number has
            // been accepted.
            if (colon != std::string::npos && ParseCount(param.m_text.substr(colon + 1), param.m_count))
                param.m_text.resize(colon);
        }
        node.m_params.push_back(param);
    }
    if (first) {
        errors.push_back(At(line, "no command type"));
        return false;
    }
    return true;
}

// Walks the whole tree and adds each problem to errors rather than stopping at the first. The
// lines of "onload" nodes are only collected here, since their number can be judged only after the
// walk; CheckScript does that.
void CheckNode(const ScriptSourceNode& node, bool is_root, std::vector<int>& onload_lines,
               std::vector<std::string>& errors) {
    const std::string where = At(node.m_line, node.m_type + ": ");
    if (!is_root) {
        const size_t count = node.m_params.size();
        const ScriptCommandData* command = FindScriptCommandData(node.m_type.c_str());
        // An unknown command is treated as taking any parameters, so it gives one error and not a
        // second one about its count.
        const ScriptCommandData::Params params = command ? command->m_params : ScriptCommandData::PARAMS_ANY;
        if (!command)
            errors.push_back(where + "unknown command");
        if (params == ScriptCommandData::PARAMS_ONE && count != 1)
            errors.push_back(where + "takes exactly one parameter, not " + std::to_string(count));
        if (params == ScriptCommandData::PARAMS_SOME && count == 0)
            errors.push_back(where + "needs a parameter");
        if (params == ScriptCommandData::PARAMS_AT_MOST_ONE && count > 1)
            errors.push_back(where + "takes at most one parameter, not " + std::to_string(count));
    }
    if (node.m_type == "onload")
        onload_lines.push_back(node.m_line);
    for (const ScriptSourceNode& child : node.m_children)
        CheckNode(child, false, onload_lines, errors);
}

// Writes the low byte first, whatever the machine's own order: 258 (0x0102) becomes the bytes 02
// 01 00 00.
void PutU32(uint32_t value, std::string& out) {
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The length goes before the bytes and there is no terminator, so an empty text is four zero
// bytes.
void PutText(const std::string& text, std::string& out) {
    PutU32(static_cast<uint32_t>(text.size()), out);
    out += text;
}

// The fields have no tags, so their order is the format: type, parameter count, each parameter's
// count and text, key, child count, children. A node "click" with no parameters, key or children
// takes 9 + 4 + 4 + 4 = 21 bytes.
void Encode(const ScriptSourceNode& node, std::string& out) {
    PutText(node.m_type, out);
    PutU32(static_cast<uint32_t>(node.m_params.size()), out);
    for (const ScriptParam& param : node.m_params) {
        // The cast keeps the bits of a negative count: -1 is written as FF FF FF FF.
        PutU32(static_cast<uint32_t>(param.m_count), out);
        PutText(param.m_text, out);
    }
    PutText(node.m_key, out);
    PutU32(static_cast<uint32_t>(node.m_children.size()), out);
    for (const ScriptSourceNode& child : node.m_children)
        Encode(child, out);
}

// The index is passed by reference and shared by the whole walk, so numbering runs on from one
// subtree into the next. A root holding "onload" with one child, then "click", gives 0 for the
// root, 1, 2 for the child and 3 for "click". It must visit nodes in the same order as Encode.
void List(const ScriptSourceNode& node, int depth, uint32_t& index, std::string& out) {
    out += std::to_string(index++) + "\t" + std::string(depth * 4, ' ');
    if (!node.m_key.empty())
        out += "[" + node.m_key + "] ";
    out += node.m_type;
    for (const ScriptParam& param : node.m_params) {
        out += " \"" + param.m_text + "\"";
        // A count of 0 is left out, so a parameter without a count and one with ":0" look the same
        // in the listing.
        if (param.m_count != 0)
            out += ":" + std::to_string(param.m_count);
    }
    out += "\n";
    for (const ScriptSourceNode& child : node.m_children)
        List(child, depth + 1, index, out);
}

bool ReadXmlNode(const cXmlNode& element, ScriptSourceNode& node, int depth, std::vector<std::string>& errors) {
    node.m_type = GetXmlAttribute(&element, "type", "");
    node.m_key = GetXmlAttribute(&element, "key", "");
    // The root has depth 0, so depth 255 is the last one taken, which makes 256 levels. The test
    // stands before the loop over the children and so also bounds the recursion. Too deep a tree
    // ends the whole read, while the other errors below are noted and reading goes on.
    if (depth >= MAX_DEPTH) {
        errors.push_back(At(0, "nodes nest deeper than " + std::to_string(MAX_DEPTH) + " levels"));
        return false;
    }
    bool ok = true;
    for (const cXmlNode* child = element.GetFirstChild(); child; child = child->GetNext()) {
        if (child->m_name == "param") {
            ScriptParam param;
            param.m_text = GetXmlAttribute(child, "text", "");
            const std::string count = GetXmlAttribute(child, "count", "0");
            if (!ParseCount(count, param.m_count)) {
                errors.push_back(At(0, node.m_type + ": bad count \"" + count + "\""));
                ok = false;
            }
            node.m_params.push_back(param);
        } else if (child->m_name == "node") {
            // The child is still read after this error, so that mistakes further down are reported
            // in the same run.
            if (!child->FindAttribute("type")) {
                const std::string key = GetXmlAttribute(child, "key", "");
                errors.push_back(At(0, "a \"node\" element" + (key.empty() ? "" : " with the key \"" + key + "\"") +
                                           " under \"" + node.m_type + "\" has no \"type\""));
                ok = false;
            }
            // The child is added first and filled in place. The reference to it stays valid during
            // the call because the recursion appends to the child's own lists, not to this one.
            node.m_children.emplace_back();
            if (!ReadXmlNode(*child, node.m_children.back(), depth + 1, errors))
                return false;
        } else {
            errors.push_back(At(0, node.m_type + ": unknown element \"" + child->m_name + "\""));
            ok = false;
        }
    }
    return ok;
}

// The file name of a path without its folders and extension.
std::string Stem(const std::string& path) {
    // Both kinds of slash end a folder. "loc/room.a.txt" gives "room.a", since only the last
    // extension goes, and a name that begins with its only dot is kept whole.
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

// Finds each line's parent from its indentation alone, with a stack of the nodes still open. With
// indents 0, 4, 0 the second line goes under the first; the third closes both and goes under the
// root. A bad line is reported and skipped so that later lines are still read, but the result is
// then false and the tree is incomplete.
bool ParseScriptText(const std::string& text, ScriptSourceNode& root, std::vector<std::string>& errors) {
    root = ScriptSourceNode();
    root.m_type = ROOT_TYPE;
    // The open nodes with their indentation; the root sits below every line.
    std::vector<std::pair<int, ScriptSourceNode*>> open = {{-1, &root}};
    bool ok = true;
    size_t start = 0;
    for (int line = 1; start <= text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string content = text.substr(start, end - start);
        // Steps past the line end. When the last line has been cut at the end of the text, start
        // becomes size + 1 and the loop stops.
        start = end + 1;
        if (!content.empty() && content.back() == '\r')
            content.pop_back();
        // A byte order mark would otherwise become part of the first command's type. It is removed
        // before the indentation is counted.
        if (line == 1 && content.compare(0, toolio::UTF8_BOM.size(), toolio::UTF8_BOM) == 0)
            content.erase(0, toolio::UTF8_BOM.size());
        size_t indent = 0;
        while (indent < content.size() && content[indent] == ' ')
            ++indent;
        if (indent < content.size() && content[indent] == '\t') {
            errors.push_back(At(line, "indent with spaces, not tabs"));
            ok = false;
            continue;
        }
        content.erase(0, indent);
        if (content.empty() || content[0] == '#')
            continue;
        ScriptSourceNode node;
        if (!ParseLine(content, line, node, errors)) {
            ok = false;
            continue;
        }
        // Closes nodes of equal indentation as well as deeper ones, so siblings do not nest. The
        // root's -1 is below any indentation, so the stack cannot run empty.
        while (open.back().first >= static_cast<int>(indent))
            open.pop_back();
        // The stack holds the new node's ancestors, root included. With 256 of them open the node
        // would be on level 257.
        if (open.size() >= static_cast<size_t>(MAX_DEPTH)) {
            errors.push_back(At(line, "nodes nest deeper than " + std::to_string(MAX_DEPTH) + " levels"));
            return false;
        }
        ScriptSourceNode* parent = open.back().second;
        parent->m_children.push_back(std::move(node));
        // The pointer is taken from the parent's list after the move; the local node is left empty
        // and goes away with this pass of the loop.
        open.emplace_back(static_cast<int>(indent), &parent->m_children.back());
        // Pointers into a vector stay valid only until it grows: a parent's children are appended only
        // while that parent is the deepest open node, and deeper entries are popped before that.
    }
    return ok;
}

bool ParseScriptXml(const std::string& text, ScriptSourceNode& root, std::vector<std::string>& errors) {
    root = ScriptSourceNode();
    cMemoryStream stream;
    stream.Write(text.data(), static_cast<uint32_t>(text.size()));
    // Writing leaves the stream at its end, so it is set back to the start for the parser to read
    // the text.
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    cXmlDocument document;
    if (!document.Parse(stream) || document.GetRoot().m_name.empty()) {
        errors.push_back(At(0, "not a well-formed XML document"));
        return false;
    }
    const bool ok = ReadXmlNode(document.GetRoot(), root, 0, errors);
    // Unlike the nodes below it, the root may lack a type; it then gets the same one as in the
    // text form.
    if (root.m_type.empty())
        root.m_type = ROOT_TYPE;
    return ok;
}

bool CheckScript(const ScriptSourceNode& root, std::vector<std::string>& errors) {
    // The result compares the number of errors before and after, so messages the caller already
    // had in the list do not make the check fail.
    const size_t before = errors.size();
    std::vector<int> onload_lines;
    CheckNode(root, true, onload_lines, errors);
    if (onload_lines.empty()) {
        errors.push_back(At(0, "no \"onload\" node"));
    } else if (onload_lines.size() > 1) {
        std::string lines;
        // Joins the lines as a sentence would: 3, 7 and 12 give "3, 7 and 12". The message itself
        // is placed at the second "onload", the first one too many.
        for (size_t i = 0; i < onload_lines.size(); ++i)
            lines += (i == 0 ? "" : i + 1 == onload_lines.size() ? " and " : ", ") + std::to_string(onload_lines[i]);
        errors.push_back(At(onload_lines[1], std::to_string(onload_lines.size()) + " \"onload\" nodes (lines " + lines +
                                                 "); a script has one"));
    }
    return errors.size() == before;
}

std::string EncodeScript(const ScriptSourceNode& root) {
    std::string out;
    Encode(root, out);
    return out;
}

std::string ListScript(const ScriptSourceNode& root) {
    std::string out;
    uint32_t index = 0;
    List(root, 0, index, out);
    return out;
}

void CheckOwnLocation(const ScriptSourceNode& node, const std::string& location, std::vector<std::string>& warnings) {
    const ScriptCommandData* command = FindScriptCommandData(node.m_type.c_str());
    if (command && command->m_args == ScriptCommandData::ARGS_LOCATION)
        for (const ScriptParam& param : node.m_params)
            if (param.m_text == location)
                warnings.push_back(At(node.m_line, "warning: " + node.m_type + " names the script's own location " +
                                                       location + "; the game refuses it"));
    for (const ScriptSourceNode& child : node.m_children)
        CheckOwnLocation(child, location, warnings);
}

bool CompileScript(const std::string& source, std::string& cnf, std::string& listing, std::vector<std::string>& errors,
                   const std::string& source_name, std::vector<std::string>* warnings) {
    // Must come before parsing, because every message built by At takes its source name from here.
    // The name stays set after the call.
    t_source = source_name;
    size_t first = 0;
    while (first < source.size() && std::isspace(static_cast<unsigned char>(source[first])))
        ++first;
    ScriptSourceNode root;
    // An empty source goes to the text parser, which accepts it with no nodes; CheckScript then
    // refuses it for having no "onload".
    const bool parsed = first < source.size() && source[first] == '<' ? ParseScriptXml(source, root, errors)
                                                                      : ParseScriptText(source, root, errors);
    // On failure cnf and listing are left as the caller passed them.
    if (!parsed || !CheckScript(root, errors))
        return false;
    if (warnings)
        CheckOwnLocation(root, Stem(source_name), *warnings);
    cnf = EncodeScript(root);
    listing = ListScript(root);
    return true;
}

} // namespace scriptc
