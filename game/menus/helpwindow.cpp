/*
 * Runs a popup that is placed once per ShowText from the bounds of a target model and fades in
 * through a colour alpha raised on each Update. The constructor finds the arrows and measures the
 * box; ShowText sets the text, picks an arrow and sets the matrix; Show then restarts the fade and
 * enters the appear state. ProcessInput reads the placement and target that ShowText stored, and
 * Hide drops the target again.
 */
#include "game/menus/helpwindow.h"

#include "engine/core/inputsystem.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelinstance.h"
#include "game/Sources/profile/playerprofile.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guimodelutil.h"
#include "gui/include/guisystem.h"

#include <algorithm>

namespace {

// The GUI's virtual screen width.
constexpr float HELP_SCREEN_WIDTH = 1024.0f;
constexpr int HELP_TEXT_LINES = 7;

void StartMoving(GUIWindow* arrow) {
    ModelInstance* model = ElementModel(arrow);
    if (!model)
        return;
    model->m_player.SetAnimation("moving");
    model->m_player.m_loop = 1;
    model->m_player.Play();
}

void SetShown(GUIWindow* window, bool visible) {
    if (window)
        window->SetVisible(visible);
}

} // namespace

HelpWindow::HelpWindow() : GUIFormWindow("HelpWindow", nullptr) {
    cGUIFormResource* form = cResourceManager::Instance()->GetForm("gui\\game_panel\\help_screen");
    AttachForm(form);
    ReleaseResourceRef(form);
    m_arrow_left = FindChild("help_arrow_left");
    StartMoving(m_arrow_left);
    m_arrow_right = FindChild("help_arrow_right");
    StartMoving(m_arrow_right);
    if (GUIWindow* box = FindChild("box")) {
        box->SetVisible(false);
        if (ModelInstance* model = ElementModel(box))
            m_box = model->m_bounds;
    }
}

void HelpWindow::ShowText(const std::string& text_id, int placement, ModelInstance* target) {
    // Text from an earlier call is blanked in "help_text_0" to "help_text_6", because the new id
    // is set on "help_text_0" alone.
    for (int line = 0; line < HELP_TEXT_LINES; ++line)
        if (GUIWindow* text = FindChild("help_text_" + std::to_string(line)))
            text->SetProperty("text", "");
    if (GUIWindow* first = FindChild("help_text_0"))
        first->SetProperty("text_id", text_id);
    m_placement = placement;
    m_target = target;

    SetShown(m_arrow_left, false);
    SetShown(m_arrow_right, false);
    const float width = m_box.m_world_max.x - m_box.m_world_min.x;
    BoundingBox target_box;
    if (target)
        target_box = target->m_bounds;
    const float centre = (target_box.m_world_min.x + target_box.m_world_max.x) * 0.5f;
    float x = 0.0f;
    // The popup goes right of the target unless it would be too wide there. With a width of 300, a
    // target from 700 to 800 has its centre at 750, and 1050 reaches the limit of 1024: the right
    // arrow is used and x is 700 - 300 = 400. A target from 100 to 200 gives 450, so the left
    // arrow is used and x is 200.
    if (centre + width >= HELP_SCREEN_WIDTH) {
        m_arrow = m_arrow_right;
        x = target_box.m_world_min.x - width;
    } else {
        m_arrow = m_arrow_left;
        x = target_box.m_world_max.x;
    }
    SetShown(m_arrow, true);
    SetMatrix(cMatrix4::Translation(cVector3(x, target ? target_box.m_world_max.y : 0.0f, 0.0f)));
}

void HelpWindow::Show() {
    m_red = m_green = m_blue = 1.0f;
    m_alpha = 0.0f;
    SetColor(m_red, m_green, m_blue, m_alpha);
    m_shown = true;
    m_next_state = nullptr;
    SetState(FORM_STATE_APPEAR);
}

void HelpWindow::Hide() {
    // The popup that held its own input gives it back along the parent chain.
    if (m_capture) {
        m_capture = nullptr;
        // The parent's capture is cleared only while it still names this window, so a capture that
        // has since gone elsewhere is left alone.
        if (m_parent && m_parent->m_capture == this)
            SetCapture(m_parent, nullptr);
    }
    m_shown = false;
    SetState(FORM_STATE_DISAPPEAR);
    m_target = nullptr;
}

bool HelpWindow::Update() {
    const cTimerManager* timers = cTimerManager::Instance();
    const float dt = timers ? timers->m_frame_time : 0.0f;
    // At a frame time of 0.1 the alpha grows by 0.2, so five updates make the popup opaque;
    // without a timer manager dt is 0 and the fade stands still.
    m_alpha = std::min(1.0f, m_alpha + 2.0f * dt);
    SetColor(m_red, m_green, m_blue, m_alpha);
    return GUIFormWindow::Update();
}

bool HelpWindow::ProcessInput(const cVector3& point, bool button) {
    const bool result = GUIFormWindow::ProcessInput(point, button);
    // Only an open popup in its working state answers a click: while it disappears it has no target.
    if (m_state != FORM_STATE_WORKING || !m_shown)
        return result;
    if (!LeftButtonWentDown())
        return result;
    bool closes = false;
    // HELP_PLACEMENT_OWNER matches neither branch, so closes stays false and the click has no
    // effect here.
    if (m_placement == HELP_PLACEMENT_ANY_CLICK) {
        closes = true;
    } else if (m_placement == HELP_PLACEMENT_TARGET_CLICK && m_target) {
        closes = IsModelUnderCursor(m_target);
    }
    if (!closes)
        return result;
    if (PlayerProfile* profile = GetCurrentPlayerProfile())
        profile->m_progress.m_help_text.clear();
    Hide();
    return result;
}
