#include "gui/include/guimodelutil.h"

#include "engine/core/inputsystem.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindow.h"
#include "platform/input/dinput.h"

ModelInstance* ElementModel(const GUIWindow* window) {
    return window ? window->m_visual.m_main : nullptr;
}

Ray CursorPickRay() {
    const GUISystem* gui = GUISystem::Existing();
    return gui ? Ray{gui->m_pick_origin, gui->m_pick_vector} : Ray{cVector3(), cVector3()};
}

bool IsModelUnderCursor(const ModelInstance* model) {
    return model && GUISystem::Existing() && ModelInstance::IntersectRay(*model, CursorPickRay(), nullptr);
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

bool LeftButtonWentDown() {
    const cInputSystem* input = cInputSystem::Instance();
    return input && input->WentDown(INPUT_MOUSE, MOUSE_LEFT);
}
