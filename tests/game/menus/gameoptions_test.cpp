/*
 * Drives the options window through its named controls and checks what reaches the sound system,
 * the video settings and the configuration. The window is opened with Show, sliders and boxes are
 * changed through their properties, and buttons are pressed by raising their click events. Volumes
 * change at once and cancel restores them, whereas the full screen choice waits for OK. How the
 * window closes depends on whether it was given an owner state.
 */
#include "game/menus/gameoptions.h"

#include "engine/core/log/config.h"
#include "engine/render/videosettings.h"
#include "engine/sound/soundsystem.h"
#include "game/Sources/screen/gamestate.h"
#include "gui/include/guievents.h"
#include "gui/sources/resources/scene_fixture.h"
#include "platform/audio/dsound_script.h"

#include <gtest/gtest.h>

namespace {

// The sliders run from 0 to 100, so their cur property is a percentage. The tests find the
// controls by these names.
const char* const FORMS = R"(<list>
  <resource name="gui\windows\options" type="form">
    <form>
      <slider name="sound_volume" min="0" max="100"/><slider name="music_volume" min="0" max="100"/>
      <checkbox name="relax_mode"/><checkbox name="full_screen"/>
      <button name="ok_btn"/><button name="defaults_btn"/><button name="cancel_btn"/>
    </form>
  </resource>
</list>)";

// A state that does nothing: the tests only compare its address with m_next_state.
class NoState : public cGameState {
public:
    NoState() : cGameState(cGameStateOwner()) {}
    void OnEnter() override {}
    void OnLeave() override {}
};

// Raises the event directly, so no mouse position or layout is involved; the name must be one of
// the form's controls.
void Click(GUIWindow* window, const char* name) {
    GUIWindow* button = window->FindChild(name);
    button->RaiseEvent(button->m_events[GUI_EVENT_CLICK]);
}

} // namespace

class GameOptionsTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The scripted DirectSound and manual streaming are chosen before the first Instance call,
        // so that the sound system starts with both in place.
        DirectSoundScriptSelect(true, 1000);
        cSoundSystem::SetManualStreaming(true);
        m_sound = cSoundSystem::Instance();
        ASSERT_NE(m_sound, nullptr);
        WriteFile("data/gui/forms.resource", FORMS);
        m_manager->AddGroup("data");
    }
    void TearDown() override {
        // The base is torn down first, while the scripted DirectSound is still selected. Both
        // settings outlive the fixture object, so they are put back for the tests that follow.
        SceneTest::TearDown();
        cSoundSystem::SetManualStreaming(false);
        DirectSoundScriptRelease();
    }
    int SoundPercent() const { return GameOptions::VolumePercent(m_sound->m_sound_volume); }
    int MusicPercent() const { return GameOptions::VolumePercent(m_sound->m_music_volume); }

    cSoundSystem* m_sound = nullptr;
};

// The two volumes run in opposite directions, so mixing up the sliders would show at every step
// but 50.
TEST_F(GameOptionsTest, OpeningAndCancellingKeepEveryWholePercent) {
    auto* options = new GameOptions("gui\\windows\\options", nullptr);
    for (int percent = 0; percent <= 100; ++percent) {
        m_sound->SetSoundVolume(percent);
        m_sound->SetMusicVolume(100 - percent);
        const float sound_before = m_sound->m_sound_volume;
        options->Show();
        // Compared as an exact float: merely opening the window must not write a value rounded by
        // the slider back to the sound system.
        EXPECT_EQ(m_sound->m_sound_volume, sound_before) << percent;
        Click(options, "cancel_btn");
        EXPECT_EQ(SoundPercent(), percent);
        EXPECT_EQ(MusicPercent(), 100 - percent);
        options->m_shown = false;
    }
}

TEST_F(GameOptionsTest, SlidersTakeEffectAtOnceAndCancelPutsBackTheOpeningVolumes) {
    m_sound->SetSoundVolume(53);
    m_sound->SetMusicVolume(59);
    NoState owner;
    auto* options = new GameOptions("gui\\windows\\options", &owner);
    options->Show();
    options->FindChild("music_volume")->SetProperty("cur", "20");
    options->FindChild("sound_volume")->SetProperty("cur", "75.9");
    EXPECT_EQ(MusicPercent(), 20);
    // The fraction is dropped, not rounded: 75.9 gives 75.
    EXPECT_EQ(SoundPercent(), 75);
    Click(options, "cancel_btn");
    EXPECT_EQ(SoundPercent(), 53);
    EXPECT_EQ(MusicPercent(), 59);
    // With an owner, closing the window names that state as the next one; the following Show
    // clears it again.
    EXPECT_EQ(options->m_next_state, &owner);

    // OK keeps what the sliders set; the relax box is unchecked on every opening.
    options->m_shown = false;
    // Checked by hand while the window is closed, so that the next opening has something to reset.
    options->FindChild("relax_mode")->SetProperty("checked", "true");
    options->Show();
    EXPECT_EQ(options->m_next_state, nullptr);
    EXPECT_EQ(options->FindChild("relax_mode")->GetProperty("checked"), "false");
    options->FindChild("music_volume")->SetProperty("cur", "35");
    Click(options, "ok_btn");
    EXPECT_EQ(MusicPercent(), 35);
    EXPECT_EQ(options->m_next_state, &owner);
}

TEST_F(GameOptionsTest, DefaultsSetFullVolumesButLeaveTheDisplayUntilOk) {
    g_video_settings.fullscreen = false;
    // Ties the key to the variable, so that after OK the test can check the choice in both places.
    cConfig::Instance()->BindBoolKey("video_fullscreen", &g_video_settings.fullscreen);
    m_sound->SetSoundVolume(10);
    m_sound->SetMusicVolume(10);
    auto* options = new GameOptions("gui\\windows\\options", nullptr);
    options->Show();
    EXPECT_EQ(options->FindChild("full_screen")->GetProperty("checked"), "false");
    Click(options, "defaults_btn");
    EXPECT_EQ(SoundPercent(), 100);
    EXPECT_EQ(MusicPercent(), 100);
    EXPECT_EQ(options->FindChild("full_screen")->GetProperty("checked"), "true");
    // Defaults has only ticked the box so far; the setting itself follows when OK is clicked.
    EXPECT_FALSE(g_video_settings.fullscreen);
    Click(options, "ok_btn");
    EXPECT_EQ(cConfig::Instance()->Get("video_fullscreen"), "true");
    EXPECT_TRUE(g_video_settings.fullscreen);
}

// The in-game menu has no owner state: OK and cancel hide it and give the input back.
TEST_F(GameOptionsTest, WithoutAnOwnerOkAndCancelCloseAndGiveTheInputBack) {
    auto* options = new GameOptions("gui\\windows\\options", nullptr);
    for (const char* button : {"ok_btn", "cancel_btn"}) {
        options->Show();
        options->CaptureInput();
        // Makes sure the window really holds the input, as otherwise the check after the click
        // would prove nothing.
        ASSERT_EQ(user->m_capture, options);
        Click(options, button);
        EXPECT_FALSE(options->m_shown) << button;
        EXPECT_EQ(options->m_state, FORM_STATE_DISAPPEAR) << button;
        EXPECT_NE(user->m_capture, options) << button;
        EXPECT_EQ(options->m_next_state, nullptr) << button;
    }
}
