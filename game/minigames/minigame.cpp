#include "game/minigames/minigame.h"

#include "engine/core/inputsystem.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guicursor.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guimodelutil.h"
#include "gui/include/guisystem.h"

namespace {
const char* const SKIP_TEXT_ID = "CANCEL_MINI_GAME";
} // namespace

MiniGame::MiniGame(const std::string& name, GUIWindow* parent) : GUIFormWindow(name, parent) {
    m_result = GetMiniGameHost()->GetLocationValue(name, "");
    m_phrases = GetMiniGameHost()->CreatePhrases("mini_game_" + name);
}

MiniGame::~MiniGame() = default;

bool MiniGame::AttachFormByName(const std::string& resource) {
    cGUIFormResource* form = cResourceManager::Instance()->GetForm(resource);
    if (!form) {
        QV_LOG_ERROR("Mini-game %s: form %s not found", m_name.c_str(), resource.c_str());
        return false;
    }
    AttachForm(form);
    ReleaseResource(form);
    return true;
}

GUIWindow* MiniGame::RequireChild(const std::string& name) {
    GUIWindow* child = FindChild(name);
    if (!child) {
        QV_LOG_ERROR("Mini-game %s: form element %s not found", m_name.c_str(), name.c_str());
        m_incomplete = true;
    }
    return child;
}

cDelegatePtr MiniGame::MakeSkipDelegate() {
    return cDelegatePtr(new cMethodDelegate<MiniGame>(this, &MiniGame::OnSkipClicked));
}

void MiniGame::Show() {
    if (m_incomplete) {
        QV_LOG_ERROR("Mini-game %s cannot start: its form is incomplete", m_name.c_str());
        m_result.clear();
        return;
    }
    if (GUISystem* gui = GUISystem::Existing()) {
        if (gui->m_cursor)
            gui->m_cursor->SetCursor("cursor");
        // The click that started the game is not seen by it.
        gui->ConsumeInput();
    }
    m_result = MINI_GAME_WAIT;
    SetCapture(this, this);
    m_shown = true;
    m_next_state = nullptr;
    SetState(FORM_STATE_APPEAR);
    GetMiniGameHost()->SetExitMode(true, SKIP_TEXT_ID, MakeSkipDelegate());
    if (m_phrases)
        m_phrases->Start();
    m_input_guard = MINI_GAME_INPUT_GUARD;
}

GUIWindow* MiniGame::ChildUnderCursor() const {
    for (GUIWindow* child : m_children)
        if (IsModelUnderCursor(child->m_visual.m_main))
            return child;
    return nullptr;
}

bool MiniGame::ProcessInput(const cVector3& point, bool button) {
    // A pause that the last phrase's click ended gives way before the next input is read: the location
    // ends it only after this frame's input.
    if (m_state == FORM_STATE_HELD)
        UpdateHintPause();
    if (m_input_guard > 0) {
        --m_input_guard;
        return false;
    }
    bool taken = true;
    if (!m_effective_visible || m_state == FORM_STATE_HIDDEN) {
        taken = false;
    } else if (m_state == FORM_STATE_WORKING) {
        // An element's handler may end the game and its location with it.
        const GUIWindowGuard alive(this);
        taken = GUIWindow::ProcessInput(point, button);
        if (!alive.Alive())
            return true;
    }
    const bool panel = GetMiniGameHost()->HitTestExitButton(point, button);
    // Once the game has ended (won during its disappear animation, say) a click cannot change the result.
    if (m_result == MINI_GAME_WAIT && LeftButtonWentDown() && !ChildUnderCursor() && !panel)
        Finish(MINI_GAME_CLOSE);
    return taken;
}

void MiniGame::Finish(const std::string& result) {
    m_result = result;
    if (m_capture) {
        m_capture = nullptr;
        if (m_parent)
            SetCapture(m_parent, nullptr);
    }
    m_shown = false;
    SetState(FORM_STATE_DISAPPEAR);
    GetMiniGameHost()->SetLocationValue(m_name, result);
    GetMiniGameHost()->SetExitMode(false, SKIP_TEXT_ID, cDelegatePtr());
}

bool MiniGame::IsWon() const {
    return m_result == MINI_GAME_WIN;
}

void MiniGame::UpdateHintPause() {
    const bool speaking = GetMiniGameHost()->IsHeroSpeaking();
    if (m_state == FORM_STATE_HELD && !speaking) {
        SetState(FORM_STATE_WORKING);
        // The guard kept the click that opened the game out; what comes after the hero's phrases is the
        // player's own.
        m_input_guard = 0;
        // The speech window gave back the capture of its whole chain when the phrases ended.
        if (m_shown)
            SetCapture(this, this);
    } else if (m_state == FORM_STATE_WORKING && speaking)
        SetState(FORM_STATE_HELD);
}

void MiniGame::OnSkipClicked(uintptr_t) {
    MiniGameHost* host = GetMiniGameHost();
    if (host->IsCheatMode() || host->GetHints() >= MINI_GAME_SKIP_COST)
        host->ShowYesNo("skip_minigame_title", "skip_minigame",
                        cDelegatePtr(new cMethodDelegate<MiniGame>(this, &MiniGame::OnSkipConfirmed)));
    else
        host->ShowOk("skip_minigame_title", "no_more_hints");
}

void MiniGame::OnSkipConfirmed(uintptr_t) {
    MiniGameHost* host = GetMiniGameHost();
    host->SetHints(host->GetHints() - MINI_GAME_SKIP_COST);
    Finish(MINI_GAME_WIN);
    host->UpdateHintButtons();
}
