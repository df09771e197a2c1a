/*
 * Stateless helpers between the puzzles and the GUI windows, model instances and sound player.
 * Queries on a window reach its model through ElementModel and answer false where there is none,
 * so puzzles can pass elements their form may lack. The animation helpers take the model instance
 * itself.
 */
#include "game/minigames/puzzles/puzzlesupport.h"

#include "engine/core/log/config.h"
#include "engine/core/maths/mathutil.h"
#include "engine/model/modelinstance.h"
#include "engine/sound/soundplayer.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindow.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

void ShowElement(GUIWindow* window, bool visible) {
    if (!window)
        return;
    // The window's own flag is kept even under a hidden parent: shown there, it has m_visible true
    // but is applied as hidden.
    window->m_visible = visible;
    window->ApplyVisibility(window->m_parent ? window->m_parent->m_effective_visible && visible : visible);
}

void PlaceElementNow(GUIWindow* window) {
    if (!window)
        return;
    window->UpdateWorldMatrix();
    window->UpdatePlacement();
}

bool IsUnderCursor(const GUIWindow* window) {
    return IsModelUnderCursor(ElementModel(window));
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

bool ElementPlaying(const GUIWindow* window) {
    const ModelInstance* model = ElementModel(window);
    return model && model->m_player.m_playing;
}

// Each output may be null when the caller does not need it; on false none of them is written.
bool ElementBox(const GUIWindow* window, cVector3* centre, cVector3* minimum, cVector3* maximum) {
    const ModelInstance* model = ElementModel(window);
    if (!model)
        return false;
    if (centre)
        *centre = model->m_bounds.m_center;
    if (minimum)
        *minimum = model->m_bounds.m_world_min;
    if (maximum)
        *maximum = model->m_bounds.m_world_max;
    return true;
}

bool ElementsOverlap(const GUIWindow* a, const GUIWindow* b) {
    const ModelInstance* first = ElementModel(a);
    const ModelInstance* second = ElementModel(b);
    if (!first || !second)
        return false;
    return BoundingBoxesOverlap(first->m_bounds.m_world_min, first->m_bounds.m_world_max, second->m_bounds.m_world_min,
                                second->m_bounds.m_world_max);
}

float DragTurn(const cVector3& centre, const cVector3& last, const cVector3& point) {
    cVector3 u = last - centre;
    cVector3 w = point - centre;
    u.Normalize();
    w.Normalize();
    // The clamp keeps rounding from pushing acos out of its domain, and its lower bound of 0 caps
    // a step at a quarter turn.
    const float turn = std::acos(Clamp(cVector3::Dot(u, w), 0.0f, 1.0f)) / 6.2831855f;
    // From (0, 1) to (1, 0) around the origin the dot product is 0, so turn is 0.25; the cross
    // term is 1, so the result is +0.25.
    return u.y * w.x - w.y * u.x > 0.0f ? turn : -turn;
}

// With max_digits 4, "0042" gives 42, while "-5", "4 2" and "12345" give the fallback. Up to 9
// digits always fit a 32-bit int; std::stoi throws on a number too large for int.
int ReadCodeSetting(const char* key, int fallback, size_t max_digits) {
    cConfig* config = cConfig::Instance();
    const std::string text = config ? config->Get(key) : std::string();
    if (text.empty() || text.size() > max_digits ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return fallback;
    return std::stoi(text);
}

void PlayPuzzleSound(cSoundResource* sound, bool loop) {
    if (sound)
        cSoundPlayer::Instance()->Play(sound, loop);
}

// Without a player instance there is nothing to stop, and the call does nothing.
void StopPuzzleSound(cSoundResource* sound) {
    if (sound)
        if (cSoundPlayer* player = cSoundPlayer::Instance())
            player->Stop(sound);
}

void StopPuzzleSounds() {
    if (cSoundPlayer* player = cSoundPlayer::Instance())
        player->StopAll();
}
