#include "game/minigames/puzzles/boardparts.h"

#include "engine/core/mathutil.h"
#include "engine/model/modelinstance.h"
#include "engine/sound/soundplayer.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindow.h"

ModelInstance* BoardModel(const GUIWindow* window) {
    return window ? window->m_visual.m_main : nullptr;
}

bool BoardUnderCursor(const GUIWindow* window) {
    const ModelInstance* model = BoardModel(window);
    GUISystem* gui = GUISystem::Existing();
    if (!model || !gui)
        return false;
    return ModelInstance::IntersectRay(*model, Ray{gui->m_pick_origin, gui->m_pick_vector}, nullptr);
}

void BoardSelect(GUIWindow* window, const char* name) {
    if (ModelInstance* model = BoardModel(window))
        model->m_player.SetAnimation(name);
}

float BoardTime(const GUIWindow* window) {
    const ModelInstance* model = BoardModel(window);
    return model ? model->m_player.m_time : 0.0f;
}

void BoardSetTime(GUIWindow* window, float time) {
    if (ModelInstance* model = BoardModel(window))
        model->m_player.m_time = time;
}

float BoardEnd(const GUIWindow* window) {
    const ModelInstance* model = BoardModel(window);
    if (!model)
        return 0.0f;
    // Taken from the frames, so that a finished animation, which stops at exactly this time, equals it.
    const AnimationPlayer& player = model->m_player;
    const auto found = player.m_animations.find(player.m_name);
    if (found == player.m_animations.end() || found->second.last < found->second.first)
        return 0.0f;
    return static_cast<float>(found->second.last - found->second.first);
}

bool BoardPlaying(const GUIWindow* window) {
    const ModelInstance* model = BoardModel(window);
    return model && model->m_player.m_playing;
}

bool BoardBox(const GUIWindow* window, cVector3* centre, cVector3* minimum, cVector3* maximum) {
    const ModelInstance* model = BoardModel(window);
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

bool BoardsOverlap(const GUIWindow* a, const GUIWindow* b) {
    const ModelInstance* first = BoardModel(a);
    const ModelInstance* second = BoardModel(b);
    if (!first || !second)
        return false;
    return BoundingBoxesOverlap(first->m_bounds.m_world_min, first->m_bounds.m_world_max, second->m_bounds.m_world_min,
                                second->m_bounds.m_world_max);
}

void BoardPlay(cSoundResource* sound, bool loop) {
    if (sound)
        cSoundPlayer::Instance()->Play(sound, loop);
}

void BoardStop(cSoundResource* sound) {
    if (sound)
        if (cSoundPlayer* player = cSoundPlayer::Instance())
            player->Stop(sound);
}

void BoardStopAll() {
    if (cSoundPlayer* player = cSoundPlayer::Instance())
        player->StopAll();
}
