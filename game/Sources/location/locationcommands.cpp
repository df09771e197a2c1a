// The script commands that click, open and close locations, start hint dialogs and end the location.
#include "engine/core/inputsystem.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/model/modelinstance.h"
#include "engine/sound/soundplayer.h"
#include "engine/sound/soundresource.h"
#include "game/Sources/hints/hintdialog.h"
#include "game/Sources/location/cardnames.h"
#include "game/Sources/location/location.h"
#include "game/Sources/location/locationnames.h"
#include "game/Sources/location/locationobject.h"
#include "game/Sources/location/locationpanel.h"
#include "game/Sources/location/locationresource.h"
#include "game/Sources/profile/locationstate.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/minigames/minigame.h"
#include "gui/include/guimodelutil.h"
#include "gui/include/guisystem.h"

#include <algorithm>

// Succeeds only when the left button has just gone down, the hand fits the node's parameter and
// the clicked object's name is the key of one of the node's children. That name is returned; every
// other outcome returns an empty string.
std::string Location::CmdClick(ScriptNode* node) {
    if (node->m_params.size() > 1) {
        QV_LOG_ERROR("%sparam count > 1", LocationResource::FormatNode(*node).c_str());
        return "";
    }
    GUISystem* gui = GUISystem::Existing();
    LocationPanel* panel = GetLocationPanel();
    // Clicks the GUI has captured or that fall on the panel leave here, before the sound of a
    // missed click can play.
    if (!LeftButtonWentDown() || (gui && gui->IsInputCaptured()) || panel->IsCursorOverPanel())
        return "";
    bool hand_matches = false;
    // Without a parameter the hand must be empty. With one, the item must match and the amount
    // must reach the count: holding 2 fails a request for 3, while a count of 0 accepts any
    // amount.
    if (node->m_params.empty()) {
        hand_matches = panel->GetHandItem().empty();
    } else {
        const ScriptNode::Param& param = node->m_params.front();
        hand_matches =
            panel->GetHandItem() == param.m_text && panel->GetHandCount() >= static_cast<uint32_t>(param.m_count);
    }
    LocationObject* candidate = nullptr;
    // The walk runs from the back, so of several clicked objects under the cursor the last in the
    // list wins. A disabled object is passed over and does not block an earlier one.
    for (auto it = m_objects.Scripted().rbegin(); it != m_objects.Scripted().rend(); ++it) {
        if ((*it)->m_enabled && (*it)->m_clicked) {
            candidate = *it;
            break;
        }
    }
    // Only the winner is compared with the child keys; if it has no branch, no earlier object is
    // tried in its place.
    const bool keyed =
        candidate && std::any_of(node->m_children.begin(), node->m_children.end(),
                                 [&](const ScriptNode* child) { return child->m_key == candidate->m_name; });
    if (hand_matches && keyed) {
        // GainOrigin and CmdAddCard look this name up later, so that an item or card starts at the
        // clicked object.
        m_last_click = candidate->m_name;
        if (!node->m_params.empty())
            panel->SetItemInHand("", 0);
        QV_LOG_MESSAGE("Click: %s", candidate->m_name.c_str());
        return candidate->m_name;
    }
    // Reached by a click on nothing, on an object without a branch or with the wrong hand. Quick
    // repeated clicks do not restart a sound that still plays.
    if (!cSoundPlayer::Instance()->IsPlaying(m_click_sound))
        cSoundPlayer::Instance()->Play(m_click_sound, false);
    return "";
}

// Switches a child location on or off, or asks for travel when the path leads to no child. The
// child's own result is returned.
std::string Location::CmdShowLocation(ScriptNode* node, bool show, bool modal) {
    std::string name;
    Location* location = FindObjectByPath(node->GetParamText(0), name);
    Location* child = location ? location->FindChild(name) : nullptr;
    if (!child) {
        // The name is then taken as a travel name and loses its first character: "_harbour" sets
        // the next location to "harbour".
        m_next_location = TravelTarget(name);
        return "";
    }
    m_next_location.clear();
    child->SetActive(show, modal);
    if (show)
        QV_LOG_MESSAGE("Close-up shown: %s\\%s", child->m_folder.c_str(), child->m_name.c_str());
    m_wait_child = show ? child : nullptr;
    return child->GetResult();
}

// Starts a dialog that may belong to another location on the path, while the waiting and the
// closed input are set on this one.
std::string Location::CmdHint(ScriptNode* node) {
    std::string name;
    Location* location = FindObjectByPath(node->GetParamText(0), name);
    HintDialog* dialog = location ? location->FindHintDialog(name) : nullptr;
    if (!dialog) {
        QV_LOG_ERROR("%shint not found", LocationResource::FormatNode(*node).c_str());
        return "";
    }
    // The name goes into the profile's location state before the dialog starts; without a profile
    // or state the dialog still runs.
    if (PlayerProfile* profile = GetCurrentPlayerProfile())
        if (LocationState* state = profile->FindLocationState())
            state->m_hint_dialog = name;
    dialog->Start();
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
    // Input is closed before the mini-game is shown, and "wait" tells the caller that the command
    // has not finished.
    m_input_open = false;
    game->Show();
    QV_LOG_MESSAGE("Mini-game shown: %s", name.c_str());
    m_wait_game = game;
    return "wait";
}

std::string Location::CmdOnLoad(ScriptNode* node) {
    node->m_done = true;
    // CmdAddInventory hands this flag to the panel with each item, so gains before and after the
    // onload node can be told apart.
    m_onload_ran = true;
    return "";
}

// Puts the script back at its root and clears the profile's aims before the location is
// deactivated.
std::string Location::CmdEndLocation() {
    m_position = m_root;
    m_value.clear();
    if (PlayerProfile* profile = GetCurrentPlayerProfile())
        profile->m_progress.m_aims.clear();
    SetActive(false, false);
    return "";
}

// Unlike CmdHint, this neither records the name in the profile nor waits or closes the input, and
// an unknown name is ignored silently.
void Location::ShowHintDialog(const std::string& name) {
    HintDialog* dialog = FindHintDialog(name);
    if (!dialog)
        return;
    dialog->Start();
}

namespace {

// An amount given by a parameter; 1 when none was given.
int32_t Amount(const ScriptNode::Param& param) {
    return param.m_count == 0 ? 1 : param.m_count;
}

cVector3 CursorPosition() {
    GUISystem* gui = GUISystem::Existing();
    const cVector3 cursor = gui ? gui->GetCursorPosition() : cVector3();
    return cVector3(cursor.x, cursor.y, 0.0f);
}

// "picture_" and a number among the completed journal pictures of the current profile.
bool IsPictureFound(const std::string& text) {
    // The shortest accepted text has 9 characters, a prefix of 8 and one digit: "picture_12"
    // leaves "12" after the cut.
    if (text.rfind("picture", 0) != 0 || text.size() < 9)
        return false;
    const std::string digits = text.substr(8);
    // At most 9 digits pass, so the largest value is 999999999, which fits an int and keeps
    // std::stoi from throwing.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
        return false;
    const PlayerProfile* profile = GetCurrentPlayerProfile();
    if (!profile)
        return false;
    const std::vector<int32_t>& done = profile->m_progress.m_pictures_done;
    return std::find(done.begin(), done.end(), std::stoi(digits)) != done.end();
}

} // namespace

cVector3 Location::GainOrigin() const {
    const LocationObject* object = FindObject(m_last_click);
    if (object && object->m_model) {
        // The box is rebuilt first, so that the centre matches where the model is now. Without a
        // clicked model the cursor's position serves.
        object->m_model->UpdateBoundingBox();
        return object->m_model->m_bounds.m_center;
    }
    return CursorPosition();
}

std::string Location::CmdAddInventory(ScriptNode* node) {
    // Taken once before the loop, so all items of one command fly from the same point. An item
    // that is refused is logged and the next one is still tried.
    const cVector3 origin = GainOrigin();
    for (const ScriptNode::Param& param : node->m_params)
        if (!GetLocationPanel()->FlyItemToInventory(param.m_text, origin, Amount(param), m_onload_ran))
            QV_LOG_ERROR("%s: addinventory %s is not added to the inventory", ScriptLabel().c_str(),
                         param.m_text.c_str());
    return "";
}

std::string Location::CmdDropInventory(ScriptNode* node) {
    for (const ScriptNode::Param& param : node->m_params)
        GetLocationPanel()->RemoveInventoryItem(param.m_text, Amount(param));
    return "";
}

std::string Location::CmdAddCard(ScriptNode* node) {
    const LocationObject* object = FindObject(m_last_click);
    // The click is used up here, after the object was found, so a later command no longer starts
    // from it.
    m_last_click.clear();
    const ModelInstance* model = object ? object->m_model : nullptr;
    cVector3 origin = CursorPosition();
    if (model) {
        origin = model->m_bounds.m_center;
        origin.z = 0.0f;
    }
    for (const ScriptNode::Param& param : node->m_params) {
        // An unknown name is only logged; the card is passed to the panel all the same.
        if (!IsCardName(param.m_text))
            QV_LOG_ERROR("%s: addcard %s is no card of the panel, the stage or the journal", ScriptLabel().c_str(),
                         param.m_text.c_str());
        GetLocationPanel()->AddCard(param.m_text, origin, Amount(param), model);
    }
    return "";
}

// All parameters must hold, so an empty list gives "true". The count is passed as written, not
// through Amount, so a missing one asks for 0.
std::string Location::CmdIsInInventory(ScriptNode* node) {
    for (const ScriptNode::Param& param : node->m_params)
        if (!GetLocationPanel()->HasItem(param.m_text, param.m_count))
            return "false";
    return "true";
}

// The first picture not completed decides the answer. Without a profile any parameter gives
// "false", while an empty list gives "true".
std::string Location::CmdIsInJournal(ScriptNode* node) {
    for (const ScriptNode::Param& param : node->m_params)
        if (!IsPictureFound(param.m_text))
            return "false";
    return "true";
}

std::string Location::CmdShowHelp(ScriptNode* node) {
    for (const ScriptNode::Param& param : node->m_params)
        GetLocationPanel()->ShowTutorialPointer(param.m_text, true, this);
    return "wait";
}

std::string Location::CmdHideHelp() {
    GetLocationPanel()->ShowTutorialPointer("", false, this);
    return "";
}

std::string Location::CmdSound(ScriptNode* node) {
    for (const ScriptNode::Param& param : node->m_params) {
        // The sound is held while the location lives, so that it plays on after the command.
        auto it = m_sounds.find(param.m_text);
        // A failed lookup is stored too, so a missing sound is searched for and logged once, and
        // later commands with that name play nothing.
        if (it == m_sounds.end()) {
            const std::string name = "audio\\game\\" + param.m_text;
            it = m_sounds.emplace(param.m_text, cResourceManager::Instance()->GetSound(name)).first;
            if (!it->second)
                QV_LOG_ERROR("%s: sound %s names the sound resource %s, which is not found", ScriptLabel().c_str(),
                             param.m_text.c_str(), name.c_str());
        }
        if (it->second)
            cSoundPlayer::Instance()->Play(it->second, false);
    }
    return "";
}
