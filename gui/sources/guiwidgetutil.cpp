#include "gui/sources/guiwidgetutil.h"

#include "engine/core/resourcemanager.h"
#include "engine/core/sharedptr.h"
#include "engine/model/modelinstance.h"
#include "engine/sound/soundplayer.h"
#include "engine/sound/soundresource.h"
#include "gui/include/guifont.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindow.h"

void AssignSound(cSoundResource*& handle, const std::string& name) {
    AssignResourceCStr(handle, name.c_str());
}

void ReleaseSound(cSoundResource*& handle) {
    ReleaseResourceRef(handle);
    handle = nullptr;
}

void PlaySound(cSoundResource* handle) {
    if (handle)
        cSoundPlayer::Instance()->Play(handle, false);
}

cSharedPtr<GUIFont> FindGUIFont(int font_id) {
    GUISystem* gui = GUISystem::Existing();
    if (!gui || !gui->m_font_table)
        return cSharedPtr<GUIFont>();
    return gui->m_font_table->GetFont(font_id);
}

std::u16string FindGUIText(const std::string& id) {
    GUISystem* gui = GUISystem::Existing();
    if (!gui || !gui->m_text_table)
        return std::u16string();
    return gui->m_text_table->GetText(id);
}

void SetWidgetFrame(ModelInstance* instance, int frame) {
    if (instance)
        instance->m_shader.m_stage_time[0] = static_cast<float>(frame);
}

void SetSiblingsProperty(GUIWindow* window, const std::string& name, const std::string& text) {
    if (!window->m_parent)
        return;
    // A copy: a setter may change the list.
    const std::vector<GUIWindow*> siblings = window->m_parent->m_children;
    for (GUIWindow* sibling : siblings)
        if (sibling != window)
            sibling->SetProperty(name, text);
}
