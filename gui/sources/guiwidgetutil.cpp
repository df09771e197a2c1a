/*
 * Gives widgets sound handles, font and text lookups, frame changes and sibling updates. The
 * lookups go through the existing GUI system and answer with an empty result while it or its table
 * is missing, so a widget can ask at any time. The warning helpers are built on these lookups and
 * only log.
 */
#include "gui/sources/guiwidgetutil.h"

#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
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
    // Emptied so that a later PlaySound skips it instead of playing a released sound.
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

void WarnUnknownFont(const GUIWindow* window, const char* attribute, int font_id) {
    if (!FindGUIFont(font_id))
        QV_LOG_WARNING("%s: %s=\"%d\" names no font", window->m_name.c_str(), attribute, font_id);
}

bool ChangeFontId(const GUIWindow* window, const char* attribute, int new_font_id, int& font_id, bool& text_dirty) {
    if (new_font_id == font_id)
        return false;
    font_id = new_font_id;
    text_dirty = true;
    // The new id is kept even when it names no font; the warning does not undo the change.
    WarnUnknownFont(window, attribute, new_font_id);
    return true;
}

std::u16string FindGUITextFor(const GUIWindow* window, const std::string& id) {
    std::u16string text = FindGUIText(id);
    // A text that is present but empty cannot be told from a missing one and is warned about too.
    if (text.empty())
        QV_LOG_WARNING("%s: text_id=\"%s\" names no text", window->m_name.c_str(), id.c_str());
    return text;
}

void SetWidgetFrame(ModelInstance* instance, int frame) {
    if (instance)
        instance->m_shader.m_stage_time[0] = static_cast<float>(frame);
}

void SetSiblingsProperty(GUIWindow* window, const std::string& name, const std::string& text) {
    if (!window->m_parent)
        return;
    // A copy: a setter may change the list.
    const std::vector<GUIWindow*> siblings(window->m_parent->m_children.begin(), window->m_parent->m_children.end());
    // The copy holds plain pointers, so a setter called here must not delete a sibling that is
    // still to come.
    for (GUIWindow* sibling : siblings)
        if (sibling != window)
            sibling->SetProperty(name, text);
}
