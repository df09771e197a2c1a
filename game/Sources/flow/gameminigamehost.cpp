/*
 * Answers a mini-game's requests by passing each one to the profile, panel, hint window or message
 * box of the running game. The object keeps no state: a method looks its target up again on each
 * call, so the target may come or go between calls. When a target is missing, reads give a neutral
 * value and writes are dropped. Phrases take a longer path: CreatePhrases copies them into a
 * dialog the caller owns, Start hands that dialog to the hint window, and the destructor takes it
 * back.
 */
#include "game/Sources/flow/gameminigamehost.h"

#include "game/Sources/hints/hintdialog.h"
#include "game/Sources/hints/hintwindow.h"
#include "game/Sources/panel/gamepanel.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/texts/locationtexts.h"
#include "game/menus/messagebox.h"
#include "gui/include/guisystem.h"
#include "gui/include/guitexttable.h"

#include <algorithm>

namespace {

// Every mini-game's phrases stand in the texts of the first location.
constexpr const char* PHRASE_SECTION = "location_1";

// Without a GUI or a text table the result is empty, so a message box would open with blank text.
std::u16string Text(const std::string& id) {
    GUISystem* gui = GUISystem::Existing();
    return gui && gui->m_text_table ? gui->m_text_table->GetText(id) : std::u16string();
}

// A hint dialog of the game's phrases, started in the hint window.
class DialogPhrases : public MiniGamePhrases {
public:
    explicit DialogPhrases(const std::vector<Phrase>& phrases) : m_dialog(phrases) {}
    ~DialogPhrases() override {
        // The hint window keeps a plain pointer to m_dialog, so it must forget it before the
        // member dies. Current is used because Instance would create the window just to clear it.
        // A different running dialog is left alone.
        if (HintWindow* hints = HintWindow::Current())
            hints->DropDialog(&m_dialog);
    }
    void Start() override { m_dialog.Start(); }

private:
    HintDialog m_dialog;
};

} // namespace

std::string GameMiniGameHost::GetLocationValue(const std::string& key, const std::string& fallback) {
    PlayerProfile* profile = GetCurrentPlayerProfile();
    return profile ? profile->GetLocationValue(key, fallback) : fallback;
}

void GameMiniGameHost::SetLocationValue(const std::string& key, const std::string& value) {
    if (PlayerProfile* profile = GetCurrentPlayerProfile())
        profile->SetLocationValue(key, value);
}

int GameMiniGameHost::GetHints() const {
    const PlayerProfile* profile = GetCurrentPlayerProfile();
    return profile ? profile->m_progress.m_hints : 0;
}

void GameMiniGameHost::SetHints(int hints) {
    // The panel takes the count when there is one; the profile is written directly only without
    // it, and there the count is capped at MAX_HINTS.
    if (GamePanel* panel = GamePanel::Existing())
        panel->SetHints(hints);
    else if (PlayerProfile* profile = GetCurrentPlayerProfile())
        profile->m_progress.m_hints = std::min(hints, GamePanel::MAX_HINTS);
}

bool GameMiniGameHost::IsCheatMode() const {
    const PlayerProfile* profile = GetCurrentPlayerProfile();
    return profile && profile->m_cheat_mode;
}

void GameMiniGameHost::UpdateHintButtons() {
    if (GamePanel* panel = GamePanel::Existing())
        panel->UpdateHintButtons();
}

void GameMiniGameHost::SetExitMode(bool on, const std::string& text_id, const cDelegatePtr& on_click) {
    if (GamePanel* panel = GamePanel::Existing())
        panel->SetExitMode(on, text_id, on_click, false);
}

bool GameMiniGameHost::HitTestExitButton(const cVector3& point, bool button) {
    GamePanel* panel = GamePanel::Existing();
    return panel && panel->HitTestExitButton(point, button);
}

std::unique_ptr<MiniGamePhrases> GameMiniGameHost::CreatePhrases(const std::string& key) {
    LocationTexts* texts = LocationTexts::Instance();
    const std::vector<Phrase> phrases = texts ? texts->GetPhrases(PHRASE_SECTION, key) : std::vector<Phrase>();
    if (phrases.empty())
        return nullptr;
    // HintDialog stores its own copy of the phrases, so the local vector may go.
    return std::make_unique<DialogPhrases>(phrases);
}

// Turns false as soon as the last phrase is clicked away, while the bubble may still be fading;
// IsHeroBubbleShown covers that time.
bool GameMiniGameHost::IsHeroSpeaking() const {
    const HintWindow* hints = HintWindow::Current();
    return hints && hints->m_dialog;
}

bool GameMiniGameHost::IsHeroBubbleShown() const {
    const HintWindow* hints = HintWindow::Current();
    return hints && hints->IsBubbleShown();
}

void GameMiniGameHost::ShowYesNo(const std::string& title_id, const std::string& text_id, const cDelegatePtr& on_yes) {
    YesNoMessageBox::Show(Text(title_id), Text(text_id), on_yes, cDelegatePtr());
}

void GameMiniGameHost::ShowOk(const std::string& title_id, const std::string& text_id) {
    OkMessageBox::Show(Text(title_id), Text(text_id));
}
