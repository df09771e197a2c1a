// The script interpreter of a location: the walk from the node where the script stands, the resumption of
// a waiting node, the "onload" blocks and the location's frame.
#include "engine/core/inputsystem.h"
#include "engine/core/log/logger.h"
#include "engine/core/maths/matrix4.h"
#include "engine/core/maths/random.h"
#include "engine/model/modelinstance.h"
#include "engine/sound/soundplayer.h"
#include "game/Sources/hints/hintdialog.h"
#include "game/Sources/hints/hintwindow.h"
#include "game/Sources/location/location.h"
#include "game/Sources/location/locationobject.h"
#include "game/Sources/location/locationpanel.h"
#include "game/Sources/location/locationresource.h"
#include "game/Sources/location/scriptcommands.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/minigames/minigame.h"
#include "gui/include/guicursor.h"
#include "gui/include/guifont.h"
#include "gui/include/guimodelutil.h"
#include "gui/include/guistatic.h"
#include "gui/include/guisystem.h"
#include "gui/include/sceneresource.h"
#include "gui/sources/guiwidgetutil.h"
#include "platform/input/dinput.h"

#include <algorithm>
#include <cstring>

namespace {

bool InputCaptured() {
    // Existing may give null, and without a GUI nothing counts as captured.
    GUISystem* gui = GUISystem::Existing();
    return gui && gui->IsInputCaptured();
}

void SetCursor(const char* name) {
    if (GUISystem* gui = GUISystem::Existing())
        if (gui->m_cursor)
            gui->m_cursor->SetCursor(name);
}

} // namespace

// Runs the node's own command and leaves its answer in result. A false return means that nothing
// ran: the keyword is unknown, or the command is barred from "onload" blocks, as "click" is. The
// result is then empty, and Execute logs the node and still goes on to its children with the empty
// key.
bool Location::Dispatch(ScriptNode* node, std::string& result) {
    result.clear();
    const ScriptCommand* command = node->m_command;
    if (!command || (m_onload_mode && !command->m_on_load))
        return false;
    result = command->m_run(*this, node);
    return true;
}

// Runs the children of node whose key equals value, each child's answer selecting among its own
// children in turn. True ends the whole pass, because a node began to wait or a branch reached its
// end; false lets the caller try the next sibling. The node itself is not dispatched here. The
// value is taken as a copy because Update passes m_value, which the walk overwrites while keys are
// still being compared.
bool Location::Execute(ScriptNode* node, std::string value) {
    static const ScriptCommand* const ONLOAD = FindScriptCommand("onload");
    static const ScriptCommand* const CLICK = FindScriptCommand("click");
    // A resumed node asks its wait check first. A "show" that still answers "wait" normally
    // matches no child and keeps its position for the next frame; once it answers "", its children
    // with an empty key run in this same pass.
    if (value == "wait")
        value = CheckWait(node);
    // The end of a branch: the script stands at the root again, and the next frame starts from
    // there.
    if (node->m_children.empty() && value.empty()) {
        m_position = m_root;
        m_value.clear();
        return true;
    }
    bool matched = false;
    bool pressed = false;
    bool used = false;
    for (ScriptNode* child : node->m_children) {
        if (child->m_done || child->m_key != value)
            continue;
        if (child->m_command == ONLOAD && !m_first_visit)
            continue;
        // Set even when the child's branch later returns false, so that the reset at the end
        // applies just to an answer that no child was eligible for.
        matched = true;
        std::string result;
        // The hand is sampled before the click, which empties it when it takes the item; a press counts
        // only when the click itself would take it (not over the panel, not into another window).
        const bool is_click = child->m_command == CLICK && !m_onload_mode;
        const bool held = is_click && !GetLocationPanel()->GetHandItem().empty();
        if (held && LeftButtonWentDown() && !InputCaptured() && !GetLocationPanel()->IsCursorOverPanel())
            pressed = true;
        if (!Dispatch(child, result))
            QV_LOG_MESSAGE("inncorrect node type: %s", child->m_type.c_str());
        if (held && !result.empty())
            used = true;
        // The waiting child becomes the position, and later siblings are not tried in this pass.
        if (result == "wait") {
            m_position = child;
            m_value = "wait";
            return true;
        }
        if (Execute(child, result))
            return true;
    }
    // The player pressed with an item in hand and no click among these children gave an answer, so
    // one of five hints is picked by an index from 0 to 4.
    if (pressed && !used) {
        static const char* const WRONG_USE[] = {"wrong_use1", "wrong_use2", "wrong_use3", "wrong_use4", "wrong_use5"};
        ShowHintDialog(WRONG_USE[Random() % 5]);
    }
    // No child takes this answer, so the script goes back to the root; a node that is still
    // waiting must keep its place instead.
    if (!matched && value != "wait") {
        m_position = m_root;
        m_value.clear();
    }
    return false;
}

std::string Location::CheckWait(ScriptNode* node) {
    const ScriptCommand* command = node->m_command;
    // A command without a wait check goes on answering "wait".
    return command && command->m_wait ? command->m_wait(*this, node) : "wait";
}

void Location::RunOnLoad() {
    if (!m_first_visit)
        return;
    // While this is set, Dispatch refuses commands whose row does not allow "onload", and Execute
    // leaves the click sampling out.
    m_onload_mode = true;
    // Execute moves the script's position and value as it walks, so both are saved here and put
    // back after the blocks; a position restored from a save survives them.
    ScriptNode* position = m_position;
    const std::string value = m_value;
    for (ScriptNode* child : m_root->m_children)
        if (child->m_type == "onload")
            Execute(child, "");
    m_position = position;
    m_value = value;
    m_onload_mode = false;
    m_ready = true;
}

// The tooltip starts at the cursor and moves left as far as it must to end on the screen.
float Location::TooltipX(float cursor_x, const std::u16string& text) const {
    // With a screen 1000 wide, a text of 200 and a font size of 20, the tooltip starts at 780 at
    // most: a cursor at 900 gives 780, one at 300 stays 300. A text wider than the screen starts
    // at 0.
    const cSharedPtr<GUIFont> font = FindGUIFont(m_tooltip->m_font_id);
    const float screen_width = m_tooltip->GetParentSize().x;
    if (!font || screen_width <= 0.0f)
        return cursor_x;
    // The glyphs reach past the advance that measures the text: one line height keeps them on the screen.
    return std::max(0.0f, std::min(cursor_x, screen_width - font->GetTextWidth(text) - font->m_size));
}

void Location::HideTooltip() {
    m_tooltip->SetVisible(false);
    // Passes down the chain of open close-ups, so the innermost tooltip goes too.
    if (m_wait_child)
        m_wait_child->HideTooltip();
}

// Runs one frame in a fixed order: objects, then whatever the script waits for, then tooltip and
// cursor, then the script, and last the press outside a popup. A close-up, hint or mini-game that
// ends is released before the script step, so the waiting node can resume in the same frame.
void Location::Update(float dt) {
    if (!m_active)
        return;
    if (GetLocationPanel()->IsJournalOrMapVisible()) {
        HideTooltip();
        return;
    }
    cInputSystem* input = cInputSystem::Instance();
    PlayerProfile* profile = GetCurrentPlayerProfile();
    if (profile && profile->m_cheat_mode && input->WentDown(INPUT_KEYBOARD, DIK_NEXT)) {
        CmdEndLocation();
        return;
    }
    // Open at the start of each frame and shut when a close-up, hint or mini-game ends in it, so
    // that the press that ended it does not also close this location. A child's value is taken
    // over below, which carries the block up through nested close-ups.
    m_input_open = true;
    // Taken before the waits are updated: in the frame in which one of them ends this stays false,
    // and neither the tooltip nor an outside press counts yet.
    const bool free = !m_wait_hint && !m_wait_child && !m_wait_game;

    LocationObject* tooltip_object = nullptr;
    for (const std::unique_ptr<LocationObject>& object : m_objects.All()) {
        object->Update(dt);
        // When hovered objects overlap, the last in scene order gives the tooltip.
        if (free && object->m_hovered)
            tooltip_object = object.get();
    }
    if (m_wait_child) {
        m_wait_child->Update(dt);
        m_input_open = m_wait_child->m_input_open;
        if (m_wait_child->GetResult().empty()) {
            QV_LOG_MESSAGE("Close-up closed: %s\\%s", m_wait_child->m_folder.c_str(), m_wait_child->m_name.c_str());
            m_input_open = false;
            m_wait_child = nullptr;
        }
    }
    if (m_wait_hint && m_wait_hint->GetResult().empty()) {
        m_input_open = false;
        m_wait_hint = nullptr;
    }
    if (m_wait_game) {
        m_wait_game->UpdateHintPause();
        // A mini-game ends with any answer but "wait", whereas a close-up or hint ends with the
        // empty text; the script can branch on the game's answer.
        if (m_wait_game->GetResult() != "wait") {
            QV_LOG_MESSAGE("Mini-game ended: %s", m_wait_game->GetResult().c_str());
            m_input_open = false;
            m_wait_game = nullptr;
        }
    }
    m_tooltip->SetVisible(false);
    if (!m_wait_child && !m_wait_game) {
        if (tooltip_object) {
            const cVector3 cursor = GUISystem::Instance()->GetCursorPosition();
            const std::u16string& text = tooltip_object->GetTooltip();
            m_tooltip->SetMatrix(cMatrix4::Translation(cVector3(TooltipX(cursor.x, text), cursor.y + 10.0f, 0.0f)));
            m_tooltip->SetText(text);
            m_tooltip->SetVisible(true);
        }
        if (m_ready)
            RefreshSearch();
        HintWindow* hints = HintWindow::Current();
        if (IsCursorOverTargets() && GetLocationPanel()->GetHandItem().empty())
            SetCursor("lens");
        else
            SetCursor(hints && hints->m_dialog ? "dialog" : "cursor");
        Execute(m_position, m_value);
        m_onload_ran = false;
        // A close-up or a mini-game that this frame's click opened covers the object at once.
        if (m_wait_child || m_wait_game)
            HideTooltip();
    }
    // A press outside a close-up shown as a popup closes it.
    if (!m_modal && free && m_parent && m_active && LeftButtonWentDown() && m_position == m_root && !m_wait_game &&
        m_input_open) {
        if (!cSoundPlayer::Instance()->IsPlaying(m_click_sound))
            cSoundPlayer::Instance()->Play(m_click_sound, false);
        if (IsCursorOutsideFrame() && !GetLocationPanel()->IsCursorOverPanel()) {
            // A disabled object named "theend" keeps the popup open; without such an object the
            // press may close it.
            LocationObject* the_end = FindObject("theend");
            if (!the_end || the_end->m_enabled)
                CmdEndLocation();
        }
    }
}

// The frame of a close-up is the box of its scene's first model; without one every press lies inside.
bool Location::IsCursorOutsideFrame() const {
    if (!m_scene || m_scene->m_instances.empty() || !m_scene->m_instances.front()) {
        if (!m_frame_warned)
            QV_LOG_WARNING("location %s has no frame model", m_name.c_str());
        m_frame_warned = true;
        return false;
    }
    // The bounds must be up to date before the box is read.
    EnsureBounds(*m_scene->m_instances.front());
    const BoundingBox& box = m_scene->m_instances.front()->m_bounds;
    const cVector3 cursor = GUISystem::Instance()->GetCursorPosition();
    // The edges belong to the frame: with a box from 100 to 700 in x, a cursor at 100 is inside
    // and one at 99 is outside.
    return cursor.x < box.m_world_min.x || cursor.x > box.m_world_max.x || cursor.y < box.m_world_min.y ||
           cursor.y > box.m_world_max.y;
}
