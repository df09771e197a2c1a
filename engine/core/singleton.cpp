/*
 * Keeps registered services in a ring, newest first, and deletes them in that order. The first
 * registration creates the ring and hooks the teardown to process exit. The teardown may also be
 * run earlier; a later registration then starts a fresh ring without hooking exit again.
 */
#include "engine/core/singleton.h"

#include <cstdlib>
#include <new>

namespace {

struct SingletonNode {
    SingletonNode* prev;
    SingletonNode* next;
    cSingletonBase* object;
};

// Sentinel-headed doubly linked list; the first element is the newest.
struct SingletonList {
    // An empty ring is the sentinel linked to itself, so inserting and unlinking need no null
    // checks.
    SingletonNode sentinel{&sentinel, &sentinel, nullptr};
    std::size_t count = 0;
};

SingletonList* g_singletons = nullptr;
bool g_exit_routine_registered = false;
bool g_teardown_started = false;

void Unlink(SingletonNode* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    delete node;
    --g_singletons->count;
}

// Compares addresses and never reads through node, so a node already freed may be passed.
bool Contains(SingletonNode* node) {
    for (SingletonNode* n = g_singletons->sentinel.next; n != &g_singletons->sentinel; n = n->next)
        if (n == node)
            return true;
    return false;
}

} // namespace

cSingletonBase::cSingletonBase(bool register_now) {
    if (register_now)
        RegisterSingleton(this);
}

cSingletonBase::~cSingletonBase() = default;

void InitSingletonList() {
    if (!g_singletons)
        g_singletons = new SingletonList();
    g_teardown_started = false;
    if (!g_exit_routine_registered) {
        g_exit_routine_registered = true;
        std::atexit(DestroySingletonsAtExit);
    }
}

void DestroySingletonsAtExit() {
    DestroyAllSingletons();
}

void RegisterSingleton(cSingletonBase* object) {
    if (!g_singletons)
        InitSingletonList();
    SingletonNode& head = g_singletons->sentinel;
    auto* node = new SingletonNode{&head, head.next, object};
    head.next->prev = node;
    head.next = node;
    ++g_singletons->count;
}

std::size_t SingletonCount() {
    return g_singletons ? g_singletons->count : 0;
}

bool SingletonTeardownStarted() {
    return g_teardown_started;
}

void DestroyAllSingletons() {
    if (!g_singletons)
        return;
    g_teardown_started = true;
    // The head is read afresh each round, so services created by a destructor are deleted too.
    // With A registered before B, B goes first and can still use A.
    while (g_singletons->sentinel.next != &g_singletons->sentinel) {
        SingletonNode* node = g_singletons->sentinel.next;
        delete node->object;
        // A destructor may have created services in front of this node; the node stays where it was.
        if (Contains(node))
            Unlink(node);
    }
    delete g_singletons;
    g_singletons = nullptr;
}
