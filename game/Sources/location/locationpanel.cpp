/*
 * Keeps one global pointer to the installed panel and falls back to a static default one.
 */
#include "game/Sources/location/locationpanel.h"

namespace {

LocationPanel g_empty_panel;
LocationPanel* g_panel = nullptr;

} // namespace

LocationPanel* GetLocationPanel() {
    return g_panel ? g_panel : &g_empty_panel;
}

void SetLocationPanel(LocationPanel* panel) {
    g_panel = panel;
}
