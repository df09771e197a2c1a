#include "game/minigames/puzzles/puzzlesupport.h"

#include "engine/core/config.h"
#include "engine/core/mathutil.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindow.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

void ShowElement(GUIWindow* window, bool visible) {
    if (!window)
        return;
    window->m_visible = visible;
    window->ApplyVisibility(window->m_parent ? window->m_parent->m_effective_visible && visible : visible);
}

ModelInstance* ElementModel(const GUIWindow* window) {
    return window ? window->m_visual.m_main : nullptr;
}

bool IsUnderCursor(const GUIWindow* window) {
    const ModelInstance* model = ElementModel(window);
    GUISystem* gui = GUISystem::Existing();
    if (!model || !gui)
        return false;
    return ModelInstance::IntersectRay(*model, Ray{gui->m_pick_origin, gui->m_pick_vector}, nullptr);
}

float AnimationEnd(const ModelInstance* model) {
    if (!model)
        return 0.0f;
    // Speed x duration is the frame count; taken from the frames, so that a finished animation, which
    // stops at exactly this time, compares equal to it.
    const AnimationPlayer& player = model->m_player;
    const auto found = player.m_animations.find(player.m_name);
    if (found == player.m_animations.end() || found->second.last < found->second.first)
        return 0.0f;
    return static_cast<float>(found->second.last - found->second.first);
}

float AnimationTime(const ModelInstance* model) {
    return model ? model->m_player.m_time : 0.0f;
}

void SetAnimationTime(ModelInstance* model, float time) {
    if (model)
        model->m_player.m_time = time;
}

void SelectAnimation(ModelInstance* model, const char* name) {
    if (model)
        model->m_player.SetAnimation(name);
}

float DragTurn(const cVector3& centre, const cVector3& last, const cVector3& point) {
    cVector3 u = last - centre;
    cVector3 w = point - centre;
    u.Normalize();
    w.Normalize();
    const float turn = std::acos(Clamp(cVector3::Dot(u, w), 0.0f, 1.0f)) / 6.2831855f;
    return u.y * w.x - w.y * u.x > 0.0f ? turn : -turn;
}

int ReadCodeSetting(const char* key, int fallback, size_t max_digits) {
    cConfig* config = cConfig::Instance();
    const std::string text = config ? config->Get(key) : std::string();
    if (text.empty() || text.size() > max_digits || !std::all_of(text.begin(), text.end(), ::isdigit))
        return fallback;
    return std::stoi(text);
}
