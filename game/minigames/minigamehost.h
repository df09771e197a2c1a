// MiniGameHost: what a mini-game asks of the game around it: the current location's stored values, the
// player's hints, the game panel's exit button, the hero's phrases and the shared message boxes. The game
// installs its host; until one is installed a mini-game sees an empty game (no profile, no panel, no
// phrases), so the puzzles can be built and tested alone.
#pragma once

#include "engine/core/delegate.h"
#include "engine/core/maths/vector3.h"

#include <memory>
#include <string>

// Results of a mini-game.
inline const char* const MINI_GAME_WAIT = "wait";
inline const char* const MINI_GAME_WIN = "win";
inline const char* const MINI_GAME_CLOSE = "close";

// Hints taken by a skip; also the least number of hints that allows one.
constexpr int MINI_GAME_SKIP_COST = 3;

// The hero's phrases of one game, spoken through the hint window.
class MiniGamePhrases {
public:
    virtual ~MiniGamePhrases() = default;
    // Starts the phrases from the first one.
    virtual void Start() = 0;
};

class MiniGameHost {
public:
    virtual ~MiniGameHost() = default;

    // The value stored under key in the current location's saved state, or fallback.
    virtual std::string GetLocationValue(const std::string& key, const std::string& fallback) {
        (void)key;
        return fallback;
    }
    // Stores the value; nothing without a saved state for the current location.
    virtual void SetLocationValue(const std::string& key, const std::string& value) {
        (void)key;
        (void)value;
    }

    // The current player's hints and cheat mode.
    virtual int GetHints() const { return 0; }
    virtual void SetHints(int hints) { (void)hints; }
    virtual bool IsCheatMode() const { return false; }
    // The panel's hint buttons follow the hint count.
    virtual void UpdateHintButtons() {}

    // The panel's exit button in the mini-game layout: on with the text id and the handler, or off.
    virtual void SetExitMode(bool on, const std::string& text_id, const cDelegatePtr& on_click) {
        (void)on;
        (void)text_id;
        (void)on_click;
    }
    // Offers the input to the panel's exit button; true when the button took it.
    virtual bool HitTestExitButton(const cVector3& point, bool button) {
        (void)point;
        (void)button;
        return false;
    }

    // The hero's phrases under key ("mini_game_" + the game's name), or null when there are none.
    virtual std::unique_ptr<MiniGamePhrases> CreatePhrases(const std::string& key) {
        (void)key;
        return nullptr;
    }
    // The hint window shows a dialog: the hero speaks.
    virtual bool IsHeroSpeaking() const { return false; }
    // A speech bubble is on the screen, also while it fades out after the last phrase.
    virtual bool IsHeroBubbleShown() const { return false; }

    // The shared message boxes, with texts by id; a box already open is left as it is.
    virtual void ShowYesNo(const std::string& title_id, const std::string& text_id, const cDelegatePtr& on_yes) {
        (void)title_id;
        (void)text_id;
        (void)on_yes;
    }
    virtual void ShowOk(const std::string& title_id, const std::string& text_id) {
        (void)title_id;
        (void)text_id;
    }
};

// The installed host, or an empty one; never null.
MiniGameHost* GetMiniGameHost();
// Installs a host (null restores the empty one); the caller keeps it alive while it is installed.
void SetMiniGameHost(MiniGameHost* host);
