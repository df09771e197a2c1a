// cXmlNode: an element or an attribute of an XML tree. Attributes are nodes with a name and a value and
// no children. A node owns its children and attributes.
//
// Nodes made while a cXmlNodeArenaScope is open on the thread (the reader opens one for each parse) are
// carved from one shared block list instead of one heap block each. Such a node is deleted like any other;
// the blocks are given back when the scope has closed and the last of its nodes is deleted.
#pragma once

#include <cstddef>
#include <string>

// Final and without virtual members: a node is 104 bytes, and the reader makes many.
class cXmlNode final {
public:
    cXmlNode() = default;
    explicit cXmlNode(const std::string& name) : m_name(name) {}
    // A node named by length bytes at name.
    cXmlNode(const char* name, size_t length) : m_name(name, length) {}
    // A node named by name_length bytes at name, valued by value_length bytes at value.
    cXmlNode(const char* name, size_t name_length, const char* value, size_t value_length)
        : m_name(name, name_length), m_value(value, value_length) {}
    // Inline, so that freeing a tree frees each node without a call.
    ~cXmlNode() {
        if (m_first_child || m_first_attribute)
            Clear();
    }
    cXmlNode(const cXmlNode&) = delete;
    cXmlNode& operator=(const cXmlNode&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Deletes every child and every attribute.
    void Clear();
    // The first attribute of that name (byte-exact), or null.
    cXmlNode* FindAttribute(const std::string& name) const;
    // Appends a new attribute; duplicates are allowed and lookups find the first.
    cXmlNode* AddAttribute(const std::string& name);
    // A backslash path of element names, following the first match at each level; an empty path
    // gives the first child.
    cXmlNode* FindChild(const std::string& path) const;
    // Reuses existing elements for all but the last part of the path; the last part is always new.
    cXmlNode* AddChildAtPath(const std::string& path);
    // Unlinks and deletes a child; nothing when it is not a child of this node.
    void DeleteChild(cXmlNode* child);
    // Moves this node to the end of the new parent's children.
    void AttachTo(cXmlNode* parent);
    // Exchanges names, values, children and attributes; parents and siblings of the two stay.
    void Swap(cXmlNode& other);
    void SetAttributesParent(cXmlNode* holder);
    void SetChildrenParent(cXmlNode* holder);

    cXmlNode* GetNext() const { return m_next; }
    cXmlNode* GetFirstChild() const { return m_first_child; }
    cXmlNode* GetFirstAttribute() const { return m_first_attribute; }
    cXmlNode* GetParent() const { return m_parent; }

    std::string m_name;
    std::string m_value;
    cXmlNode* m_parent = nullptr;
    cXmlNode* m_next = nullptr;
    cXmlNode* m_previous = nullptr;
    cXmlNode* m_first_child = nullptr;
    cXmlNode* m_first_attribute = nullptr;
};

// While alive, the nodes made on this thread come from one arena shared by them (scopes may nest).
class cXmlNodeArenaScope {
public:
    cXmlNodeArenaScope();
    ~cXmlNodeArenaScope();
    cXmlNodeArenaScope(const cXmlNodeArenaScope&) = delete;
    cXmlNodeArenaScope& operator=(const cXmlNodeArenaScope&) = delete;

private:
    struct cXmlNodeArena* m_arena;
    struct cXmlNodeArena* m_previous;
};

// Removes node from the list starting at head; false when it is not in it. Clears its parent and links.
bool UnlinkXmlNode(cXmlNode* node, cXmlNode*& head);
// Appends node at the end of the list starting at head and sets its parent.
void AppendXmlNode(cXmlNode* node, cXmlNode* parent, cXmlNode*& head);
