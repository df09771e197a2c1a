/*
 * Lets the player change volumes and the full-screen choice, with volumes heard at once and the
 * display left alone until ok. Show copies the current settings into members and controls, the
 * slider handlers write straight to the sound system, and cancel writes the remembered volumes
 * back. Ok therefore has only the display choice to apply. Both answers end in Close, which either
 * names the owner as the next state or hides the window.
 */
#include "game/menus/gameoptions.h"

#include "engine/core/log/config.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/videosettings.h"
#include "engine/sound/soundsystem.h"
#include "game/menus/dialogkeys.h"
#include "game/menus/dialogtexts.h"
#include "gui/include/guievents.h"
#include "gui/include/guiformresource.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The engine's float-to-text form.
std::string FloatText(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

// A child the form does not have is skipped, so forms with fewer controls work too.
void SetChildProperty(GUIWindow* parent, const char* child, const char* property, const std::string& text) {
    if (GUIWindow* window = parent->FindChild(child))
        window->SetProperty(property, text);
}

const char* BoolText(bool flag) {
    return flag ? "true" : "false";
}

// The event argument is the slider window itself. Its position is text such as "57.000000"; atoi
// stops at the point and gives 57, and text that does not start with a number gives 0.
int SliderPercent(uintptr_t slider) {
    return std::atoi(reinterpret_cast<GUIWindow*>(slider)->GetProperty("cur").c_str());
}

} // namespace

GameOptions::GameOptions(const std::string& form_name, cGameState* owner) : GUIDialog("GameOptions"), m_owner(owner) {
    cGUIFormResource* form = cResourceManager::Instance()->GetForm(form_name);
    AttachForm(form);
    ReleaseResourceRef(form);
    BindChildEvent(this, "sound_volume", GUI_EVENT_CHANGE, this, &GameOptions::OnSoundVolume);
    BindChildEvent(this, "music_volume", GUI_EVENT_CHANGE, this, &GameOptions::OnMusicVolume);
    BindChildEvent(this, "ok_btn", GUI_EVENT_CLICK, this, &GameOptions::OnOk);
    BindChildEvent(this, "defaults_btn", GUI_EVENT_CLICK, this, &GameOptions::OnDefaults);
    BindChildEvent(this, "cancel_btn", GUI_EVENT_CLICK, this, &GameOptions::OnCancel);
}

// A volume is percent / 100 in float: rounding finds the percent again where truncating its product with
// 100 can come out one lower.
int GameOptions::VolumePercent(float volume) {
    // For example 0.29f is really about 0.28999999, so the product is about 28.999999: truncation
    // would give 28, rounding gives 29.
    return static_cast<int>(std::lround(static_cast<double>(volume) * 100.0));
}

void GameOptions::Show() {
    GUIDialog::Show();
    // Close may have left the owner here the last time; a reopened window must not start with that
    // result.
    m_next_state = nullptr;
    cSoundSystem* sound = cSoundSystem::Instance();
    // The volumes are remembered before the sliders are set, since a slider change writes to the
    // sound system. Without a sound system they count as 1.0, shown as 100.
    m_sound_volume = sound ? sound->m_sound_volume : 1.0f;
    m_music_volume = sound ? sound->m_music_volume : 1.0f;
    m_relax = false;
    m_fullscreen = g_video_settings.fullscreen;
    // The sliders show the whole percent the volume was set to, so that opening the window keeps it.
    SetChildProperty(this, "sound_volume", "cur", FloatText(static_cast<float>(VolumePercent(m_sound_volume))));
    SetChildProperty(this, "music_volume", "cur", FloatText(static_cast<float>(VolumePercent(m_music_volume))));
    SetChildProperty(this, "relax_mode", "checked", BoolText(m_relax));
    SetChildProperty(this, "full_screen", "checked", BoolText(m_fullscreen));
}

// The parent's capture is cleared only if it is this window; a capture held by another child
// stays.
void GameOptions::Hide() {
    GUIDialog::Hide();
    // The in-game menu may hold its parent's input as a captured child: that goes back as well.
    if (m_parent && m_parent->m_capture == this)
        SetCapture(m_parent, nullptr);
}

bool GameOptions::ProcessInput(const cVector3& point, bool button) {
    return ProcessDialogInput(this, point, button, "ok_btn", "cancel_btn");
}

void GameOptions::OnSoundVolume(uintptr_t slider) {
    if (cSoundSystem* sound = cSoundSystem::Instance())
        sound->SetSoundVolume(SliderPercent(slider));
}

void GameOptions::OnMusicVolume(uintptr_t slider) {
    if (cSoundSystem* sound = cSoundSystem::Instance())
        sound->SetMusicVolume(SliderPercent(slider));
}

// Only the controls are set. The volumes remembered by Show stay as they were, so cancel after
// this still brings them back.
void GameOptions::OnDefaults(uintptr_t) {
    SetChildProperty(this, "sound_volume", "cur", "100");
    SetChildProperty(this, "music_volume", "cur", "100");
    SetChildProperty(this, "relax_mode", "checked", "false");
    SetChildProperty(this, "full_screen", "checked", "true");
}

// The full-screen choice needs no undoing, because nothing but OnOk applies it.
void GameOptions::OnCancel(uintptr_t) {
    if (cSoundSystem* sound = cSoundSystem::Instance()) {
        sound->SetSoundVolume(VolumePercent(m_sound_volume));
        sound->SetMusicVolume(VolumePercent(m_music_volume));
    }
    Close();
}

void GameOptions::OnOk(uintptr_t) {
    GUIWindow* checkbox = FindChild("full_screen");
    // A form without the checkbox falls back to the choice read by Show.
    const std::string checked = checkbox ? checkbox->GetProperty("checked") : BoolText(m_fullscreen);
    cConfig* config = cConfig::Instance();
    // The comparison is between texts, "true" or "false". An equal value skips the switch, so ok
    // does not disturb the display without need; a new one is stored before the switch, which
    // takes no argument.
    if (config && checked != config->Get("video_fullscreen")) {
        config->Set("video_fullscreen", checked);
        if (GraphicsSystem* graphics = GraphicsSystem::Instance())
            graphics->SwitchDisplayMode();
    }
    Close();
}

void GameOptions::Close() {
    if (m_owner)
        m_next_state = m_owner;
    else
        Hide();
}
