// cGameBase: the base of the game object. It holds the current screen state and switches it, applies
// pause requests, and reads the start-up description "game_init\game_init": the language, the "select"
// elements of the current language handed to handlers by type ("font" fills the GUI's font table), and
// the text table of the current language, installed into the GUI system.
#pragma once

#include "engine/core/delegate.h"

#include <cstdint>
#include <map>
#include <string>

class cGameState;
class cXmlNode;

class cGameBase {
public:
    // Creates the user data folder, selects the default language when none is current and registers the
    // "font" handler.
    cGameBase();
    virtual ~cGameBase() = default;
    cGameBase(const cGameBase&) = delete;
    cGameBase& operator=(const cGameBase&) = delete;

    // The GUI's virtual screen, "game_init\game_init", then the text table. The argument is not used.
    virtual void Init(void* argument);
    // Applies a pending pause request, then updates the current state unless it is paused.
    virtual void Update(float dt);
    // The old state leaves and the new one enters, at once; the current state again changes nothing.
    virtual void SetState(cGameState* next);

    // The "font" handler: the argument is the "select" element (a cXmlNode pointer).
    void OnFontSelect(uintptr_t element);

    // Handlers of "select" elements by type; a derived game adds its own before Init.
    std::map<std::string, cDelegatePtr> m_select_handlers;
    // Fonts selected so far: the id of the next font without an explicit id.
    int m_font_count = 0;
    cGameState* m_state = nullptr; // not owned
    // A pause or resume of the current state is pending, to the value m_pause_value.
    bool m_pause_requested = false;
    bool m_pause_value = false;

private:
    void ReadLanguageBlock(const cXmlNode* block);
    void InstallTextTable();
};
