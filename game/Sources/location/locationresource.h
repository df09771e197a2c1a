// LocationResource: the resource type "cnf", a location's compiled script. The file is one node, the root,
// and every node is its type, its parameters, its key and its children; the reader numbers the nodes in
// pre-order (a saved game stores the script position as that number) and collects the names the location
// loader needs: hint dialogs, mini-games, child locations and scene objects.
#pragma once

#include "engine/core/resources/typedresource.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class cStream;
struct ScriptCommand;

// One command of a location script.
struct ScriptNode {
    struct Param {
        int32_t m_count = 0; // an amount where the command takes one; 0 means none given
        std::string m_text;  // an item, object, location, game, hint or sound name
    };

    ScriptNode* m_parent = nullptr;
    std::string m_type; // the command keyword
    // The command of m_type, found once when the script is read; null for a keyword no command has.
    const ScriptCommand* m_command = nullptr;
    std::string m_key; // the node runs when its parent's command answers this text
    std::vector<Param> m_params;
    std::vector<ScriptNode*> m_children; // owned
    bool m_done = false;                 // an "onload" node that has run
    uint32_t m_index = 0;                // pre-order number over the whole tree

    // The text of parameter i, or the empty text when the node has fewer parameters; commands that need a
    // parameter read it through here, so a node without one answers as for an empty name.
    const std::string& GetParamText(size_t i) const;
};

class LocationResource : public cTypedResource<LocationResource> {
public:
    static constexpr const char* TYPE_NAME = "cnf";
    // Scripts nest at most this deep; a deeper file is refused.
    static constexpr int MAX_DEPTH = 256;

    // Enters the type "cnf" and the extension "cnf" into the resource manager.
    static void RegisterType();

    LocationResource(const std::string& name, const cResourceSource& source);
    ~LocationResource() override;

    // Reads the tree and the name sets; false when the bytes cannot be read or do not hold a whole tree
    // (the resource then has no tree).
    bool Load() override;
    // Deletes the tree.
    bool Unload() override;
    void LoadDescription(const cXmlNode&) override {}
    bool IsCompressible() override { return true; }

    // Reads a tree from the stream into this resource, as Load does with the resource's bytes.
    bool ReadTree(cStream& in);
    // The trace text of a node for the log: its type, its key and its parameters' texts.
    static std::string FormatNode(const ScriptNode& node);
    // Deletes a node after its children, depth first.
    static void DeleteCommandTree(ScriptNode* node);

    ScriptNode* GetRoot() const { return m_root; }
    ScriptNode* GetOnLoad() const { return m_onload; }
    const std::set<std::string>& GetHintNames() const { return m_hint_names; }
    const std::set<std::string>& GetGameNames() const { return m_game_names; }
    const std::set<std::string>& GetLocationNames() const { return m_location_names; }
    const std::set<std::string>& GetObjectNames() const { return m_object_names; }

private:
    bool ReadNode(cStream& in, ScriptNode& node, int depth);
    void CollectNames(ScriptNode& node);
    void Clear();

    ScriptNode* m_root = nullptr;
    ScriptNode* m_onload = nullptr;
    uint32_t m_node_counter = 0;
    std::set<std::string> m_hint_names;
    std::set<std::string> m_game_names;
    std::set<std::string> m_location_names;
    std::set<std::string> m_object_names;
};
