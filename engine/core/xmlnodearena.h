// cXmlNodeArena: the blocks that nodes made in a cXmlNodeArenaScope are carved from, shared by the node
// allocator and the reader, which makes its nodes from the arena without a call each.
#pragma once

#include "engine/core/xmlnode.h"

#include <cstddef>
#include <new>
#include <vector>

// Blocks of nodes, alive while a scope holds them or one of their nodes lives.
struct cXmlNodeArena {
    size_t m_holders = 1; // the scope, then every live node
    std::vector<void*> m_blocks;
    char* m_next = nullptr;
    char* m_end = nullptr;
    size_t m_block_size = 0;

    cXmlNodeArena() = default;
    ~cXmlNodeArena();
    cXmlNodeArena(const cXmlNodeArena&) = delete;
    cXmlNodeArena& operator=(const cXmlNodeArena&) = delete;

    // size bytes from the current block, or from a new one when it is full.
    void* Take(size_t size) {
        if (size_t(m_end - m_next) < size)
            Grow(size);
        void* taken = m_next;
        m_next += size;
        return taken;
    }
    void Grow(size_t size);
};

// Every node is preceded by the arena it came from (null for the heap), keeping the node's alignment.
struct alignas(alignof(cXmlNode)) cXmlNodeHeader {
    cXmlNodeArena* arena;
};

// The bytes a node takes with its header.
constexpr size_t XML_NODE_FOOTPRINT = sizeof(cXmlNodeHeader) + (sizeof(cXmlNode) + alignof(cXmlNodeHeader) - 1) /
                                                                   alignof(cXmlNodeHeader) * alignof(cXmlNodeHeader);

// The arena of the innermost scope open on this thread, or null.
cXmlNodeArena* CurrentXmlNodeArena();

// Memory for one node from arena, as cXmlNode's own allocator gives it; the node is made in it with
// ::new and deleted like any other.
inline void* TakeXmlNode(cXmlNodeArena& arena) {
    auto* header = static_cast<cXmlNodeHeader*>(arena.Take(XML_NODE_FOOTPRINT));
    // The nodes to come are written soon: ask for their memory now (a node spans two cache lines).
    __builtin_prefetch(reinterpret_cast<char*>(header) + 768, 1);
    __builtin_prefetch(reinterpret_cast<char*>(header) + 768 + 64, 1);
    header->arena = &arena;
    ++arena.m_holders;
    return header + 1;
}
