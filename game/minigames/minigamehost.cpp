#include "game/minigames/minigamehost.h"

namespace {
MiniGameHost g_empty_host;
MiniGameHost* g_host = nullptr;
} // namespace

MiniGameHost* GetMiniGameHost() {
    return g_host ? g_host : &g_empty_host;
}

void SetMiniGameHost(MiniGameHost* host) {
    g_host = host;
}
