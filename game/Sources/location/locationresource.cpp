/*
 * Turns the bytes of a compiled script into an owned tree of nodes and gathers the names its
 * commands mention. Load reads the source into memory and passes it to ReadTree, which drops the
 * old tree, creates the root and lets ReadNode recurse through the children. Each node hands its
 * names to CollectNames as soon as its parameters are read. Children are owned by their parent
 * node, while m_parent and m_onload only point into the tree, so Clear deletes the tree and resets
 * m_onload together.
 */
#include "game/Sources/location/locationresource.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/files/serialize.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "game/Sources/location/scriptcommands.h"

namespace {

// The smallest encodings: a node of empty texts without parameters or children, and a parameter.
constexpr uint32_t MIN_NODE_SIZE = 16;
// Four bytes for m_count and four for an empty text; a node's 16 are likewise four each for type,
// parameter count, key and child count.
constexpr uint32_t MIN_PARAM_SIZE = 8;

} // namespace

const std::string& ScriptNode::GetParamText(size_t i) const {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::string empty;
    return i < m_params.size() ? m_params[i].m_text : empty;
}

void LocationResource::RegisterType() {
    cResourceManager* manager = cResourceManager::Instance();
    if (!manager)
        return;
    manager->RegisterType(TYPE_NAME, &LocationResource::Create);
    manager->RegisterExtension("cnf", TYPE_NAME);
}

LocationResource::LocationResource(const std::string& name, const cResourceSource& source)
    : cTypedResource(name, source) {}

LocationResource::~LocationResource() {
    DeleteCommandTree(m_root);
    m_root = nullptr;
}

bool LocationResource::Load() {
    Clear();
    cMemoryStream bytes;
    if (!m_source.ReadAll(bytes))
        return false;
    return ReadTree(bytes);
}

bool LocationResource::Unload() {
    Clear();
    return true;
}

void LocationResource::Clear() {
    DeleteCommandTree(m_root);
    m_root = nullptr;
    m_onload = nullptr;
    m_node_counter = 0;
}

bool LocationResource::ReadTree(cStream& in) {
    // Clear leaves the name sets alone, so they are emptied separately below; otherwise a second
    // read would mix the names of two scripts.
    Clear();
    m_hint_names.clear();
    m_game_names.clear();
    m_location_names.clear();
    m_object_names.clear();
    m_root = new ScriptNode();
    // The root takes number 0. With children A and C, and B under A, the numbers are A 1, B 2, C
    // 3; a change of this order would move the positions in saved games.
    m_root->m_index = m_node_counter++;
    if (!ReadNode(in, *m_root, 0)) {
        // Reading stops at the first failure, so the last number given out is the node that
        // failed.
        QV_LOG_ERROR("Location script %s is damaged: node %u cannot be read", GetName(), m_node_counter - 1);
        Clear();
        return false;
    }
    if (!m_onload)
        QV_LOG_ERROR("OnLoad node not found");
    return true;
}

bool LocationResource::ReadNode(cStream& in, ScriptNode& node, int depth) {
    // The root is depth 0, so depths 0 to 255 pass. The limit also bounds the recursion of Execute
    // and DeleteCommandTree over the finished tree.
    if (depth >= MAX_DEPTH || BytesLeft(in) < MIN_NODE_SIZE)
        return false;
    uint32_t param_count = 0;
    if (!ReadString(node.m_type, in) || !ReadCount(param_count, MIN_PARAM_SIZE, in))
        return false;
    node.m_command = FindScriptCommand(node.m_type);
    node.m_params.resize(param_count);
    for (ScriptNode::Param& param : node.m_params) {
        if (!ReadI32(param.m_count, in) || !ReadString(param.m_text, in))
            return false;
    }
    CollectNames(node);

    uint32_t child_count = 0;
    if (!ReadString(node.m_key, in) || !ReadCount(child_count, MIN_NODE_SIZE, in))
        return false;
    node.m_children.reserve(child_count);
    for (uint32_t i = 0; i < child_count; ++i) {
        ScriptNode* child = new ScriptNode();
        child->m_parent = &node;
        child->m_index = m_node_counter++;
        // The child joins the tree before it is read, so that Clear also frees a half-read child
        // when ReadNode fails.
        node.m_children.push_back(child);
        if (!ReadNode(in, *child, depth + 1))
            return false;
    }
    return true;
}

void LocationResource::CollectNames(ScriptNode& node) {
    const std::string& type = node.m_type;
    const ScriptCommand* command = node.m_command;
    const ScriptCommand::Args args = command ? command->m_args : ScriptCommand::ARGS_OTHER;
    if (args == ScriptCommand::ARGS_OBJECTS) {
        for (const ScriptNode::Param& param : node.m_params)
            m_object_names.insert(param.m_text);
        return;
    }
    std::set<std::string>* names = nullptr;
    if (args == ScriptCommand::ARGS_GAME)
        names = &m_game_names;
    else if (args == ScriptCommand::ARGS_LOCATION)
        names = &m_location_names;
    else if (args == ScriptCommand::ARGS_HINT)
        names = &m_hint_names;
    if (names) {
        if (node.m_params.size() > 1)
            QV_LOG_ERROR("%sParam count > 1", FormatNode(node).c_str());
        // A node without a parameter names nothing; the compiler refuses such nodes.
        if (!node.m_params.empty())
            names->insert(node.m_params[0].m_text);
        return;
    }
    if (type == "onload") {
        if (m_onload)
            QV_LOG_ERROR("%sOnLoad count > 1", FormatNode(node).c_str());
        // With several blocks the last one read stays in m_onload; RunOnLoad walks the root's
        // children by type and does not depend on this pointer.
        m_onload = &node;
    }
}

std::string LocationResource::FormatNode(const ScriptNode& node) {
    std::string text = "type: " + node.m_type + "\n" + "result: " + node.m_key + "\n";
    for (size_t i = 0; i < node.m_params.size(); ++i)
        text += "param[" + std::to_string(i) + "]" + node.m_params[i].m_text + "\n";
    return text;
}

void LocationResource::DeleteCommandTree(ScriptNode* node) {
    if (!node)
        return;
    for (ScriptNode* child : node->m_children)
        DeleteCommandTree(child);
    delete node;
}

LocationResource* cResourceManager::GetLocation(const std::string& name) {
    return Get<LocationResource>(name);
}
