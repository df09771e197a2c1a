// CreateMiniGame: the mini-game of a location by its name, and MiniGameDocument, the viewer of one text
// page that counts as done once the player has closed it.
#pragma once

#include "game/minigames/minigame.h"

#include <string>

// A new game owned by the caller: the puzzle or document of the name (exact, case-sensitive), or a plain
// MiniGame of that name without a form.
MiniGame* CreateMiniGame(const std::string& name, GUIWindow* parent);
// True when the name has a puzzle or a document of its own; any other name makes a plain MiniGame.
bool IsMiniGameName(const std::string& name);

class MiniGameDocument : public MiniGame {
public:
    // Named "text", so every document of a location shares one stored result; "text_0" shows text_id.
    MiniGameDocument(GUIWindow* parent, const std::string& form, const std::string& text_id);

    // Offers no skip.
    void Show() override;
    // A document is never won, only closed: "win" becomes "close".
    void Finish(const std::string& result) override;
    // Done once closed.
    bool IsWon() const override;
};
