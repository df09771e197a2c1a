// cXmlNode: an element or an attribute of an XML tree. Attributes are nodes with a name and a value and
// no children. A node owns its children and attributes.
//
// The nodes a parse makes lie in one arena, named and valued by views into its copy of the text; they are
// deleted like any other node, and a tree that is still as the parse left it is freed at once. The arena's
// nodes lie in pages that begin with a pointer to it.
#pragma once

#include "engine/core/xml/xmltext.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

struct cXmlNodeArena;

// The pages an arena carves its nodes from: each begins with the arena's address.
constexpr uintptr_t XML_NODE_PAGE = 4096;

// Final and without virtual members: a node is 56 bytes, and the reader makes many.
class cXmlNode final {
public:
    cXmlNode() = default;
    explicit cXmlNode(const std::string& name) : m_name(name) {}
    // A node named by length bytes at name.
    cXmlNode(const char* name, size_t length) : m_name(std::string_view(name, length)) {}
    // A node named by name_length bytes at name, valued by value_length bytes at value.
    cXmlNode(const char* name, size_t name_length, const char* value, size_t value_length)
        : m_name(std::string_view(name, name_length)), m_value(std::string_view(value, value_length)) {}
    // A node of an arena, in one of its pages, named by a view of length bytes at name.
    cXmlNode(cXmlNodeArena&, const char* name, uint32_t length) {
        m_name.SetView(name, length, cXmlText::BLOCK_NAME);
        m_value.SetView("", 0, cXmlText::BLOCK_VALUE);
        m_name.m_mark = 1;
    }
    // Inline, so that freeing a tree frees each node without a call.
    ~cXmlNode() {
        if (m_first_child || m_first_attribute)
            Clear();
    }
    cXmlNode(const cXmlNode&) = delete;
    cXmlNode& operator=(const cXmlNode&) = delete;

    static void* operator new(size_t size);
    // Memory a constructor threw in.
    static void operator delete(void* block);
    // A node of an arena goes back to it, any other to the heap.
    static void operator delete(cXmlNode* node, std::destroying_delete_t);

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
    // The sibling before this one (walking the parent's list), or null.
    cXmlNode* GetPrevious() const;
    // The arena the node was made in, or null for a node of the heap or of an enclosing object.
    cXmlNodeArena* GetArena() const {
        if (!m_name.m_mark)
            return nullptr;
        return *reinterpret_cast<cXmlNodeArena* const*>(reinterpret_cast<uintptr_t>(this) & ~(XML_NODE_PAGE - 1));
    }

    cXmlText m_name;
    cXmlText m_value;
    cXmlNode* m_parent = nullptr;
    cXmlNode* m_next = nullptr;
    cXmlNode* m_first_child = nullptr;
    cXmlNode* m_first_attribute = nullptr;

private:
    // Frees the whole tree at once when it is a parse's that nothing changed; false otherwise.
    bool ReleaseParsedTree();
};

// Removes node from the list starting at head; false when it is not in it. Clears its parent and links.
bool UnlinkXmlNode(cXmlNode* node, cXmlNode*& head);
// Appends node at the end of the list starting at head and sets its parent.
void AppendXmlNode(cXmlNode* node, cXmlNode* parent, cXmlNode*& head);
