// cXmlNodeArena: the block a parse makes its nodes in, with the text that their names and values are views
// of (a copy, or the input's own block). It lives while the parse runs or one of its nodes lives; while the tree the
// parse made is exactly its nodes, holding only views, the whole tree is freed at once.
#pragma once

#include "engine/core/xml/xmlnode.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

struct cXmlNodeArena {
    // Nodes per page, after the page's pointer to the arena.
    static constexpr size_t PAGE_NODES = (XML_NODE_PAGE - sizeof(void*)) / sizeof(cXmlNode);

    std::vector<void*> m_blocks; // texts and copies of the input
    char* m_next = nullptr;
    char* m_end = nullptr;
    size_t m_block_size = 0;
    std::vector<void*> m_node_blocks; // whole pages, aligned to a page
    char* m_node_next = nullptr;      // in the current page
    char* m_node_end = nullptr;
    char* m_page_next = nullptr; // in the current block of pages
    char* m_page_end = nullptr;
    size_t m_node_block_size = 0;
    size_t m_nodes = 0;         // live nodes made here
    bool m_parsing = true;      // the parse that made it still runs
    bool m_pristine = true;     // the tree under m_root is exactly the live nodes, with views only
    cXmlNode* m_root = nullptr; // the node the parse read into
    char* m_input = nullptr;    // the input's block when the parse read it in place

    cXmlNodeArena() = default;
    ~cXmlNodeArena();
    cXmlNodeArena(const cXmlNodeArena&) = delete;
    cXmlNodeArena& operator=(const cXmlNodeArena&) = delete;

    // size bytes (a multiple of 8) from the current block, or from a new one when it is full.
    void* Take(size_t size) {
        if (size_t(m_end - m_next) < size)
            Grow(size);
        void* taken = m_next;
        m_next += size;
        return taken;
    }
    void Grow(size_t size);
    // Starts a page of nodes.
    void NextPage();
    // A copy of text followed by a NUL, in a block of its own.
    char* CopyInput(const char* text, size_t size);
    // Takes the input's own block (of std::malloc), freed with the arena; gives it back.
    char* AdoptInput(char* block) {
        m_input = block;
        return block;
    }
    // A copy of text followed by a NUL, from the current block.
    const char* CopyText(std::string_view text);

    // A node named by a view of name (followed by a NUL by the time it is read).
    cXmlNode* MakeNode(const char* name, uint32_t length) {
        if (m_node_next == m_node_end)
            NextPage();
        auto* node = ::new (m_node_next) cXmlNode(*this, name, length);
        m_node_next += sizeof(cXmlNode);
        // The nodes to come are written soon: ask for their memory now.
        __builtin_prefetch(reinterpret_cast<char*>(node) + 640, 1);
        ++m_nodes;
        return node;
    }
    // Unmakes the last node made, which nothing links to.
    void UnmakeNode(cXmlNode* node) {
        node->~cXmlNode();
        --m_nodes;
    }
    // Ends the parse into root; frees the arena when no node of it is left.
    void FinishParse(cXmlNode& root);
};

static_assert(sizeof(cXmlNode) % 8 == 0, "nodes are carved one after another");
static_assert(sizeof(cXmlNode) <= 56, "nodes are small");

// Marks the arenas a change to node's links or texts concerns as no longer holding a tree of their own
// alone: node's own, and that of its first child and attribute (node being the root of a parse).
void TouchXmlNode(const cXmlNode* node);
