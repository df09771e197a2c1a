#include "engine/core/xml/xmlnode.h"

#include "engine/core/xml/xmlnodearena.h"

#include <cstdlib>
#include <cstring>
#include <ostream>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

cXmlNodeArena::~cXmlNodeArena() {
    for (void* block : m_blocks)
        ::operator delete(block);
    for (void* block : m_node_blocks)
        ::operator delete(block, std::align_val_t(XML_NODE_PAGE));
    std::free(m_input);
}

void cXmlNodeArena::Grow(size_t size) {
    // Blocks double from 8 KiB to 64 KiB: small documents stay small, and blocks stay below the size that
    // the allocator maps fresh from the system for each one.
    m_block_size = m_block_size == 0 ? 8192 : std::min<size_t>(m_block_size * 2, 64 * 1024);
    const size_t length = std::max(m_block_size, size);
    m_blocks.push_back(::operator new(length));
    m_next = static_cast<char*>(m_blocks.back());
    m_end = m_next + length;
}

void cXmlNodeArena::NextPage() {
    if (m_page_next == m_page_end) {
        // Blocks of pages double from one page to 1 MiB: small documents stay small, and the allocator's own
        // pages beside each aligned block are a page in 256 then.
        m_node_block_size =
            m_node_block_size == 0 ? XML_NODE_PAGE : std::min<size_t>(m_node_block_size * 2, 1024 * 1024);
        m_node_blocks.reserve(m_node_blocks.size() + 1);
        m_page_next = static_cast<char*>(::operator new(m_node_block_size, std::align_val_t(XML_NODE_PAGE)));
        m_node_blocks.push_back(m_page_next);
        m_page_end = m_page_next + m_node_block_size;
    }
    char* const page = m_page_next;
    m_page_next += XML_NODE_PAGE;
    *reinterpret_cast<cXmlNodeArena**>(page) = this;
    m_node_next = page + sizeof(void*);
    m_node_end = m_node_next + PAGE_NODES * sizeof(cXmlNode);
}

char* cXmlNodeArena::CopyInput(const char* text, size_t size) {
    auto* copy = static_cast<char*>(::operator new(size + 1));
    m_blocks.push_back(copy);
    if (size)
        std::memcpy(copy, text, size);
    copy[size] = 0;
    return copy;
}

const char* cXmlNodeArena::CopyText(std::string_view text) {
    auto* copy = static_cast<char*>(Take((text.size() + 8) & ~size_t(7)));
    if (!text.empty())
        std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = 0;
    return copy;
}

void cXmlNodeArena::FinishParse(cXmlNode& root) {
    m_parsing = false;
    m_root = &root;
    if (m_nodes == 0)
        delete this;
}

namespace {

constexpr size_t PREFETCH_AHEAD = 1024;

// Gives an arena back one node.
inline void Drop(cXmlNodeArena* arena) {
    arena->m_pristine = false;
    if (--arena->m_nodes == 0 && !arena->m_parsing)
        delete arena;
}

// delete node, inline: what freeing a tree does for each of its nodes.
inline __attribute__((always_inline)) void Delete(cXmlNode* node) {
    cXmlNodeArena* arena = node->GetArena();
    node->~cXmlNode();
    if (arena)
        Drop(arena);
    else
        ::operator delete(node);
}

inline void Touch(cXmlNodeArena* arena) {
    if (arena)
        arena->m_pristine = false;
}

} // namespace

void TouchXmlNode(const cXmlNode* node) {
    if (!node)
        return;
    Touch(node->GetArena());
    if (node->m_first_child)
        Touch(node->m_first_child->GetArena());
    if (node->m_first_attribute)
        Touch(node->m_first_attribute->GetArena());
}

void cXmlText::Copy(std::string_view text) {
    if (text.empty()) {
        m_data = "";
        m_size = 0;
        m_state = NOT_IN_BLOCK;
        return;
    }
    if (text.size() > MAX_SIZE)
        throw std::length_error("XML text too long");
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = 0;
    m_data = copy;
    m_size = static_cast<uint32_t>(text.size());
    m_state = OWNED;
}

void cXmlText::assign(std::string_view text) {
    LeaveBlock();
    const char* old = m_state == OWNED ? m_data : nullptr;
    Copy(text); // text may lie in the old copy
    delete[] old;
}

void cXmlText::LeaveBlockSlow() {
    const size_t offset = m_state == BLOCK_NAME ? offsetof(cXmlNode, m_name) : offsetof(cXmlNode, m_value);
    TouchXmlNode(reinterpret_cast<const cXmlNode*>(reinterpret_cast<const char*>(this) - offset));
    m_state = NOT_IN_BLOCK;
}

std::ostream& operator<<(std::ostream& out, const cXmlText& text) {
    return out << text.View();
}

void* cXmlNode::operator new(size_t size) {
    return ::operator new(size);
}

void cXmlNode::operator delete(void* block) {
    ::operator delete(block);
}

void cXmlNode::operator delete(cXmlNode* node, std::destroying_delete_t) {
    if (!node)
        return;
    Delete(node);
}

bool cXmlNode::ReleaseParsedTree() {
    const cXmlNode* first = m_first_child ? m_first_child : m_first_attribute;
    cXmlNodeArena* arena = first->GetArena();
    if (!arena || !arena->m_pristine || arena->m_root != this || arena->m_parsing)
        return false;
    // Nothing outside the parse's nodes hangs below them and none of them owns a copy: no node needs
    // its destructor.
    m_first_child = nullptr;
    m_first_attribute = nullptr;
    delete arena;
    return true;
}

void cXmlNode::Clear() {
    if (!m_first_child && !m_first_attribute)
        return;
    if (ReleaseParsedTree())
        return;
    TouchXmlNode(this);
    // Without recursion and without a work list, so that no tree can exhaust the stack or the heap: while
    // a node still holds attributes or children, the first of them is rotated into its place (the node
    // follows it as its next); a node that holds nothing is deleted and its next taken.
    for (cXmlNode** head : {&m_first_attribute, &m_first_child}) {
        cXmlNode* node = *head;
        *head = nullptr;
        while (node) {
            // Nodes made by a parse lie one after another in their blocks, in about the order of this walk:
            // asking for the memory a few nodes ahead hides most of the wait for it.
            // A node spans two cache lines.
            __builtin_prefetch(reinterpret_cast<const char*>(node) + PREFETCH_AHEAD);
            __builtin_prefetch(reinterpret_cast<const char*>(node) + PREFETCH_AHEAD + 64);
            // Attributes that hold nothing (all that the reader makes) go at once, without rotation.
            cXmlNode* attribute = node->m_first_attribute;
            while (attribute && !attribute->m_first_attribute && !attribute->m_first_child) {
                __builtin_prefetch(reinterpret_cast<const char*>(attribute) + PREFETCH_AHEAD);
                __builtin_prefetch(reinterpret_cast<const char*>(attribute) + PREFETCH_AHEAD + 64);
                cXmlNode* next = attribute->m_next;
                Delete(attribute);
                attribute = next;
            }
            node->m_first_attribute = attribute;
            cXmlNode*& below = node->m_first_attribute ? node->m_first_attribute : node->m_first_child;
            if (below) {
                cXmlNode* first = below;
                below = first->m_next;
                first->m_next = node;
                node = first;
            } else {
                cXmlNode* next = node->m_next;
                Delete(node);
                node = next;
            }
        }
    }
}

cXmlNode* cXmlNode::GetPrevious() const {
    if (!m_parent)
        return nullptr;
    for (const cXmlNode* head : {m_parent->m_first_child, m_parent->m_first_attribute}) {
        const cXmlNode* previous = nullptr;
        for (const cXmlNode* node = head; node; node = node->m_next) {
            if (node == this)
                return const_cast<cXmlNode*>(previous);
            previous = node;
        }
    }
    return nullptr;
}

cXmlNode* cXmlNode::FindAttribute(const std::string& name) const {
    for (cXmlNode* attribute = m_first_attribute; attribute; attribute = attribute->m_next)
        if (attribute->m_name == name)
            return attribute;
    return nullptr;
}

cXmlNode* cXmlNode::AddAttribute(const std::string& name) {
    cXmlNode* attribute = new cXmlNode(name);
    AppendXmlNode(attribute, this, m_first_attribute);
    return attribute;
}

cXmlNode* cXmlNode::FindChild(const std::string& path) const {
    if (path.empty())
        return m_first_child;
    const size_t slash = path.find('\\');
    const std::string head = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    for (cXmlNode* child = m_first_child; child; child = child->m_next)
        if (child->m_name == head)
            return rest.empty() ? child : child->FindChild(rest);
    return nullptr;
}

cXmlNode* cXmlNode::AddChildAtPath(const std::string& path) {
    cXmlNode* holder = this;
    std::string remaining = path;
    for (;;) {
        const size_t slash = remaining.find('\\');
        const std::string head = remaining.substr(0, slash);
        const std::string rest = slash == std::string::npos ? std::string() : remaining.substr(slash + 1);
        cXmlNode* next = nullptr;
        if (!rest.empty())
            for (cXmlNode* child = holder->m_first_child; child && !next; child = child->m_next)
                if (child->m_name == head)
                    next = child;
        if (!next) {
            next = new cXmlNode(head);
            AppendXmlNode(next, holder, holder->m_first_child);
        }
        if (rest.empty())
            return next;
        holder = next;
        remaining = rest;
    }
}

void cXmlNode::DeleteChild(cXmlNode* child) {
    if (child && child->m_parent == this && UnlinkXmlNode(child, m_first_child))
        delete child;
}

void cXmlNode::AttachTo(cXmlNode* parent) {
    if (!parent || parent == this)
        return;
    if (m_parent)
        UnlinkXmlNode(this, m_parent->m_first_child);
    AppendXmlNode(this, parent, parent->m_first_child);
}

void cXmlNode::Swap(cXmlNode& other) {
    TouchXmlNode(this);
    TouchXmlNode(&other);
    m_name.swap(other.m_name);
    m_value.swap(other.m_value);
    std::swap(m_first_child, other.m_first_child);
    std::swap(m_first_attribute, other.m_first_attribute);
    SetChildrenParent(this);
    SetAttributesParent(this);
    other.SetChildrenParent(&other);
    other.SetAttributesParent(&other);
}

void cXmlNode::SetAttributesParent(cXmlNode* holder) {
    TouchXmlNode(this);
    for (cXmlNode* attribute = m_first_attribute; attribute; attribute = attribute->m_next)
        attribute->m_parent = holder;
}

void cXmlNode::SetChildrenParent(cXmlNode* holder) {
    TouchXmlNode(this);
    for (cXmlNode* child = m_first_child; child; child = child->m_next)
        child->m_parent = holder;
}

bool UnlinkXmlNode(cXmlNode* node, cXmlNode*& head) {
    if (!node)
        return false;
    cXmlNode* previous = nullptr;
    cXmlNode* entry = head;
    while (entry && entry != node) {
        previous = entry;
        entry = entry->m_next;
    }
    if (!entry)
        return false;
    TouchXmlNode(node);
    TouchXmlNode(node->m_parent);
    (previous ? previous->m_next : head) = node->m_next;
    node->m_parent = nullptr;
    node->m_next = nullptr;
    return true;
}

void AppendXmlNode(cXmlNode* node, cXmlNode* parent, cXmlNode*& head) {
    TouchXmlNode(node);
    TouchXmlNode(parent);
    node->m_parent = parent;
    node->m_next = nullptr;
    if (!head) {
        head = node;
        return;
    }
    cXmlNode* last = head;
    while (last->m_next)
        last = last->m_next;
    last->m_next = node;
}
