/*
 * Drives a window and its form's models through appear, working, disappear and hidden, playing the
 * animation named after each of the first three. Show and Hide choose a state, and Update moves on
 * when the matching Is...Done hook says so. AttachForm supplies the models, which the window
 * shares by holding a reference on the form. Visibility changes put those models into the render
 * queue or take them out.
 */
#include "gui/include/guiformwindow.h"

#include "engine/core/resources/resourcemanager.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelinstance.h"
#include "engine/model/modelmanager.h"
#include "engine/render/graphicssystem.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guiwindowmanager.h"

namespace {

// A form without a parent hangs under the "user" window, or has no parent if there is no window
// manager.
GUIWindow* ParentOrUser(GUIWindow* parent) {
    if (parent)
        return parent;
    GUIWindowManager* windows = GUIWindowManager::Instance();
    return windows ? windows->GetWindow("user") : nullptr;
}

// Null when the graphics system is not alive, so a window that outlives it leaves the queue alone.
ModelManager* RenderQueue() {
    GraphicsSystem* graphics = GraphicsSystem::IsAlive() ? GraphicsSystem::Existing() : nullptr;
    return graphics ? graphics->m_model_manager : nullptr;
}

} // namespace

GUIFormWindow::GUIFormWindow(const std::string& name, GUIWindow* parent) : GUIWindow(name, ParentOrUser(parent)) {}

// The loop relies on each deleted child taking itself out of m_children. ShowModels needs m_form,
// so the reference is released last.
GUIFormWindow::~GUIFormWindow() {
    // The form's windows may refer to the form's models: they go first.
    while (!m_children.empty())
        delete m_children.back();
    // The models belong to the form, which another window may keep loaded: a shown window takes them
    // out of the render queue.
    if (m_effective_visible)
        ShowModels(false);
    ReleaseResourceRef(m_form);
    m_form = nullptr;
}

// The first form attached stays for the window's life; later calls only send the window to the
// hidden state.
void GUIFormWindow::AttachForm(cGUIFormResource* form) {
    if (!m_form && form) {
        form->AddRef();
        m_form = form;
        m_form->BuildWindow(this);
    }
    SetState(FORM_STATE_HIDDEN);
}

void GUIFormWindow::ApplyVisibility(bool flag) {
    GUIWindow::ApplyVisibility(flag);
    ShowModels(flag);
}

void GUIFormWindow::ShowModels(bool flag) {
    ModelManager* queue = RenderQueue();
    if (!m_form || !queue)
        return;
    for (ModelInstance* model : m_form->m_instances) {
        // A model hidden in its own right stays out of the queue even while the window is shown.
        if (flag && !model->m_hidden)
            queue->Add(model);
        else
            queue->Remove(model);
    }
}

// A player that has just been restarted has m_advanced at 0 and does not count as animating yet.
bool GUIFormWindow::IsAnimating() const {
    if (!m_form)
        return false;
    for (const ModelInstance* model : m_form->m_instances)
        if (model->m_player.m_playing && model->m_player.m_advanced)
            return true;
    return false;
}

// Restarts the animation from its beginning on each model that has it; the others keep what they
// were playing. True means that at least one model had it.
bool GUIFormWindow::PlayAnimation(const std::string& name) {
    if (!m_form)
        return false;
    bool found = false;
    for (ModelInstance* model : m_form->m_instances) {
        AnimationPlayer& player = model->m_player;
        if (!player.m_animations.count(name))
            continue;
        player.SetAnimation(name);
        player.m_time = 0.0f;
        player.m_advanced = 0;
        player.m_playing = 1;
        found = true;
    }
    return found;
}

void GUIFormWindow::LoopAnimation(const std::string& name) {
    if (!m_form)
        return;
    for (ModelInstance* model : m_form->m_instances) {
        AnimationPlayer& player = model->m_player;
        const auto animation = player.m_animations.find(name);
        if (animation == player.m_animations.end())
            continue;
        // The stored animation is marked for later use, and a player that has it selected now is
        // updated as well.
        animation->second.loop = 1;
        if (player.m_name == name)
            player.m_loop = 1;
    }
}

// Returns the first model whose name contains the text; an empty text matches the first model.
ModelInstance* GUIFormWindow::FindModel(const std::string& text) const {
    if (!m_form)
        return nullptr;
    for (ModelInstance* model : m_form->m_instances)
        if (model->m_name.find(text) != std::string::npos)
            return model;
    return nullptr;
}

// Without an "appear" animation there is nothing to wait for, so the state counts as done.
bool GUIFormWindow::IsAppearDone(float) {
    return !m_animation_started || !IsAnimating();
}

bool GUIFormWindow::IsDisappearDone(float) {
    return !m_animation_started || !IsAnimating();
}

// Unlike the other two, this needs an animation to have started: a form without a "working"
// animation stays open until Hide or an overriding hook ends the state.
bool GUIFormWindow::IsWorkingDone(float) {
    return m_animation_started && !IsAnimating();
}

bool GUIFormWindow::IsModal() {
    return false;
}

void GUIFormWindow::SetState(int32_t state) {
    // Setting the current state again does not restart its animation.
    if (state == m_state)
        return;
    m_state = state;
    m_state_just_set = false;
    switch (state) {
    case FORM_STATE_HIDDEN:
        SetVisible(false);
        if (m_form)
            for (ModelInstance* model : m_form->m_instances)
                if (model->IsVisible())
                    model->SetVisible(false);
        break;
    case FORM_STATE_APPEAR:
        SetVisible(true);
        if (m_form)
            for (ModelInstance* model : m_form->m_instances)
                if (!model->IsVisible())
                    model->SetVisible(true);
        m_animation_started = PlayAnimation("appear");
        m_state_just_set = true;
        break;
    case FORM_STATE_WORKING:
        SetVisible(true);
        m_animation_started = PlayAnimation("working");
        m_state_just_set = true;
        break;
    case FORM_STATE_DISAPPEAR:
        // The window stays visible here so that the animation can be seen; the hidden state takes
        // it away.
        m_animation_started = PlayAnimation("disappear");
        m_state_just_set = true;
        break;
    default:
        break;
    }
}

void GUIFormWindow::Show() {
    m_shown = true;
    m_next_state = nullptr;
    SetState(FORM_STATE_APPEAR);
}

// Only starts the disappearance. Without a "disappear" animation, the next Update of a visible
// window clears m_state_just_set and the one after it hides the window.
void GUIFormWindow::Hide() {
    m_shown = false;
    SetState(FORM_STATE_DISAPPEAR);
}

void GUIFormWindow::CaptureInput() {
    SetCapture(m_parent, this);
}

bool GUIFormWindow::Update() {
    if (!m_effective_visible || !GUIWindow::Update())
        return false;
    if (m_form)
        for (ModelInstance* model : m_form->m_instances)
            if (!model->IsVisible() && !(model->m_flags & FORM_MODEL_NO_HIDDEN_UPDATE))
                model->Update(true);
    const cTimerManager* timers = cTimerManager::Instance();
    const float dt = timers ? timers->m_frame_time : 0.0f;
    // The hooks and the state changes may destroy the window.
    const GUIWindowGuard self(this);
    // A state set between updates is not tested on the first pass: its players may not have
    // advanced yet and would look finished.
    if (!m_state_just_set) {
        switch (m_state) {
        case FORM_STATE_APPEAR:
            if (IsAppearDone(dt))
                SetState(FORM_STATE_WORKING);
            break;
        case FORM_STATE_WORKING:
            if (IsWorkingDone(dt))
                SetState(FORM_STATE_DISAPPEAR);
            break;
        case FORM_STATE_DISAPPEAR:
            if (IsDisappearDone(dt)) {
                SetState(FORM_STATE_HIDDEN);
                return self.Alive();
            }
            break;
        default:
            return true;
        }
    }
    // A handler may have deleted the window, so no member is touched before this check.
    if (!self.Alive())
        return false;
    // Also clears the flag raised by a state change made above, so that new state is tested on the
    // next Update.
    m_state_just_set = false;
    return true;
}

bool GUIFormWindow::ProcessInput(const cVector3& point, bool button) {
    if (!m_effective_visible || m_state == FORM_STATE_HIDDEN)
        return false;
    if (m_state == FORM_STATE_WORKING)
        return GUIWindow::ProcessInput(point, button);
    // While appearing or disappearing, the form takes the input without passing it to its
    // children, so nothing behind it reacts.
    return true;
}
