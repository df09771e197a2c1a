// GameMiniGameHost: the game's side of what a mini-game asks: the current profile's location values,
// hints and cheat mode, the game panel's exit button and hint buttons, the hero's phrases through the hint
// window and the shared message boxes.
#pragma once
#include "game/minigames/minigamehost.h"

class GameMiniGameHost : public MiniGameHost {
public:
    std::string GetLocationValue(const std::string& key, const std::string& fallback) override;
    void SetLocationValue(const std::string& key, const std::string& value) override;
    int GetHints() const override;
    void SetHints(int hints) override;
    bool IsCheatMode() const override;
    void UpdateHintButtons() override;
    void SetExitMode(bool on, const std::string& text_id, const cDelegatePtr& on_click) override;
    bool HitTestExitButton(const cVector3& point, bool button) override;
    // The phrases of section "location_1" under key, or null when there are none.
    std::unique_ptr<MiniGamePhrases> CreatePhrases(const std::string& key) override;
    bool IsHeroSpeaking() const override;
    bool IsHeroBubbleShown() const override;
    void ShowYesNo(const std::string& title_id, const std::string& text_id, const cDelegatePtr& on_yes) override;
    void ShowOk(const std::string& title_id, const std::string& text_id) override;
};
