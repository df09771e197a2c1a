/*
 * Keeps a single pointer to the installed host and falls back to a do-nothing one when it is null.
 */
#include "game/Sources/map/ispyhost.h"

namespace {

ISpyHost g_empty_host;
ISpyHost* g_host = nullptr;

} // namespace

const ISpySearch& ISpyHost::GetSearch() const {
    static const ISpySearch none;
    return none;
}

ISpyHost* GetISpyHost() {
    return g_host ? g_host : &g_empty_host;
}

void SetISpyHost(ISpyHost* host) {
    g_host = host;
}
