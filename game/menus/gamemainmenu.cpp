#include "game/menus/gamemainmenu.h"

#include "engine/core/inputsystem.h"
#include "engine/core/maths/random.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelinstance.h"
#include "game/Sources/journal/comicswindow.h"
#include "gui/include/guistatic.h"
#include "gui/include/guisystem.h"

namespace {

constexpr float EYES_OPEN_TIME = 0.3f;

// The model whose box is the element's place: its own, its helper's, or the form model of its name.
const ModelInstance* ElementModel(const GUIFormWindow& form, const GUIWindow* element) {
    if (!element)
        return nullptr;
    if (element->m_visual.m_main)
        return element->m_visual.m_main;
    if (const auto* label = dynamic_cast<const GUIStatic*>(element); label && label->m_helper) {
        // A static's helper box stays out of the render queue, so no frame refreshes its box.
        label->m_helper->UpdateBoundingBox();
        return label->m_helper;
    }
    return form.FindModel(element->m_name);
}

} // namespace

GameMainMenu::GameMainMenu(cGameState* owner_state) : MainMenu(owner_state) {
    m_eyes = FindChild("eyes");
    const char* const names[3] = {"start_game", "options", "exit"};
    for (int i = 0; i < 3; ++i)
        m_sequence_elements[i] = FindChild(names[i]);
}

GameMainMenu::~GameMainMenu() {
    delete m_credits;
}

bool GameMainMenu::Update() {
    if (m_effective_visible) {
        UpdateEyes();
        const cInputSystem* input = cInputSystem::Instance();
        if (input->WentDown(INPUT_MODIFIERS, MODIFIER_ANY_KEY) || input->WentUp(INPUT_MODIFIERS, MODIFIER_ANY_KEY))
            ResetSequence();
        // A second pass while the credits are shown opens nothing more.
        if (StepSequence(HoveredPosition()) && !m_credits)
            OpenCredits();
        // Closed by a click before the prompt (its Hide), or back in the hidden state after the prompt,
        // where it went without its Hide and still holds the menu's input.
        if (m_credits && (!m_credits->m_shown || m_credits->m_state == FORM_STATE_HIDDEN)) {
            if (m_capture == m_credits)
                SetCapture(this, m_credits->m_previous_capture);
            delete m_credits;
            m_credits = nullptr;
        }
    }
    return MainMenu::Update();
}

void GameMainMenu::UpdateEyes() {
    m_eyes_timer -= cTimerManager::Instance()->m_frame_time;
    if (m_eyes_timer >= 0.0f || !m_eyes)
        return;
    m_eyes->SetVisible(!m_eyes->m_effective_visible);
    m_eyes_timer = m_eyes->m_effective_visible ? EYES_OPEN_TIME : 5.0f + static_cast<float>(Random() % 5);
}

int GameMainMenu::HoveredPosition() const {
    const GUISystem* gui = GUISystem::Existing();
    if (!gui)
        return 0;
    const cVector3 cursor = gui->GetCursorPosition();
    for (int i = 0; i < 3; ++i) {
        const ModelInstance* model = ElementModel(*this, m_sequence_elements[i]);
        if (!model)
            continue;
        const BoundingBox& box = model->m_bounds;
        if (box.m_world_min.x <= cursor.x && cursor.x <= box.m_world_max.x && box.m_world_min.y <= cursor.y &&
            cursor.y <= box.m_world_max.y)
            return i + 1;
    }
    return 0;
}

void GameMainMenu::ResetSequence() {
    m_passes = 0;
    m_sequence = 0;
    m_last_hovered = 0;
}

bool GameMainMenu::StepSequence(int hovered) {
    if (hovered == 0 || hovered == m_last_hovered)
        return false;
    m_last_hovered = hovered;
    const bool next = (hovered == 1 && (m_sequence == 3 || m_sequence == 0)) || hovered == m_sequence + 1;
    if (!next) {
        ResetSequence();
        return false;
    }
    m_sequence = hovered;
    if (hovered == 3 && ++m_passes == SEQUENCE_PASSES) {
        ResetSequence();
        return true;
    }
    return false;
}

void GameMainMenu::OpenCredits() {
    m_credits = new ComicsWindow(CREDITS_FORM, true, this, false);
    m_credits->Show();
}
