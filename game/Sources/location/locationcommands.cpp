// The script commands that click, open and close locations, start hint dialogs and end the location.
#include "engine/core/inputsystem.h"
#include "engine/core/logger.h"
#include "engine/sound/soundplayer.h"
#include "game/Sources/hints/hintdialog.h"
#include "game/Sources/hints/hintwindow.h"
#include "game/Sources/location/location.h"
#include "game/Sources/location/locationobject.h"
#include "game/Sources/location/locationpanel.h"
#include "game/Sources/location/locationresource.h"
#include "game/Sources/profile/locationstate.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/minigames/minigame.h"
#include "gui/include/guisystem.h"

#include <algorithm>

std::string Location::CmdClick(ScriptNode* node) {
    if (node->m_params.size() > 1) {
        QV_LOG_ERROR("%sparam count > 1", LocationResource::FormatNode(*node).c_str());
        return "";
    }
    GUISystem* gui = GUISystem::Existing();
    LocationPanel* panel = GetLocationPanel();
    if (!cInputSystem::Instance()->WentDown(INPUT_MOUSE, MOUSE_LEFT) || (gui && gui->IsInputCaptured()) ||
        panel->IsCursorOverPanel())
        return "";
    bool hand_matches = false;
    if (node->m_params.empty()) {
        hand_matches = panel->GetHandItem().empty();
    } else {
        const ScriptNode::Param& param = node->m_params.front();
        hand_matches =
            panel->GetHandItem() == param.m_text && panel->GetHandCount() >= static_cast<uint32_t>(param.m_count);
    }
    LocationObject* candidate = nullptr;
    for (auto it = m_script_objects.rbegin(); it != m_script_objects.rend(); ++it) {
        if ((*it)->m_enabled && (*it)->m_clicked) {
            candidate = *it;
            break;
        }
    }
    const bool keyed =
        candidate && std::any_of(node->m_children.begin(), node->m_children.end(),
                                 [&](const ScriptNode* child) { return child->m_key == candidate->m_name; });
    if (hand_matches && keyed) {
        m_last_click = candidate->m_name;
        if (!node->m_params.empty())
            panel->SetItemInHand("", 0);
        QV_LOG_MESSAGE("Click: %s", candidate->m_name.c_str());
        return candidate->m_name;
    }
    if (!cSoundPlayer::Instance()->IsPlaying(m_click_sound))
        cSoundPlayer::Instance()->Play(m_click_sound, false);
    return "";
}

std::string Location::CmdShowLocation(ScriptNode* node, bool show, bool modal) {
    std::string name;
    Location* location = FindObjectByPath(node->GetParamText(0), name);
    Location* child = location ? location->FindChild(name) : nullptr;
    if (!child) {
        m_next_location = name.empty() ? "" : name.substr(1);
        return "";
    }
    m_next_location.clear();
    child->SetActive(show, modal);
    m_wait_child = show ? child : nullptr;
    return child->GetResult();
}

std::string Location::CmdHint(ScriptNode* node) {
    std::string name;
    Location* location = FindObjectByPath(node->GetParamText(0), name);
    HintDialog* dialog = location ? location->FindHintDialog(name) : nullptr;
    if (!dialog) {
        QV_LOG_ERROR("%shint not found", LocationResource::FormatNode(*node).c_str());
        return "";
    }
    if (PlayerProfile* profile = GetCurrentPlayerProfile())
        if (LocationState* state = profile->FindLocationState())
            state->m_hint_dialog = name;
    dialog->m_result = "wait";
    dialog->m_counter = 0;
    HintWindow::Instance()->SetDialog(dialog);
    m_wait_hint = dialog;
    m_input_open = false;
    return "wait";
}

std::string Location::CmdGame(ScriptNode* node) {
    std::string name;
    Location* location = FindObjectByPath(node->GetParamText(0), name);
    MiniGame* game = location ? location->FindGame(name) : nullptr;
    if (!game) {
        QV_LOG_ERROR("%sgame not found", LocationResource::FormatNode(*node).c_str());
        return "";
    }
    if (PlayerProfile* profile = GetCurrentPlayerProfile())
        if (LocationState* state = profile->FindLocationState())
            state->m_mini_game = name;
    m_input_open = false;
    game->Show();
    m_wait_game = game;
    return "wait";
}

std::string Location::CmdOnLoad(ScriptNode* node) {
    node->m_done = true;
    m_onload_ran = true;
    return "";
}

std::string Location::CmdEndLocation() {
    m_position = m_root;
    m_value.clear();
    if (PlayerProfile* profile = GetCurrentPlayerProfile())
        profile->m_progress.m_aims.clear();
    SetActive(false, false);
    return "";
}

void Location::ShowHintDialog(const std::string& name) {
    HintDialog* dialog = FindHintDialog(name);
    if (!dialog)
        return;
    dialog->m_result = "wait";
    dialog->m_counter = 0;
    HintWindow::Instance()->SetDialog(dialog);
}
