// MiniGameMusicBox ("musicbox"): a colour-sequence memory game. A light runs around a ring of twelve
// lamps; each time it passes one of the four sectors, the sector's big lamp lights in a random colour,
// until the stage's number of colours has been shown. The player repeats the colours with four buttons;
// each correct press moves the light on to the next sector. A complete sequence wins the stage, a wrong
// press loses it and the stage is played again with a new sequence. The stages come from
// "game_data\music_box".
#pragma once

#include "game/minigames/minigame.h"

#include <array>
#include <deque>
#include <string>
#include <vector>

class cSoundResource;
class cXmlNode;

constexpr int MUSIC_BOX_LAMP_COUNT = 12;
constexpr int MUSIC_BOX_COLOUR_COUNT = 4;
constexpr float MUSIC_BOX_RESULT_TIME = 5.0f;
// The pause before a stage's first colour, counted once the hero's speech bubble has gone.
constexpr float MUSIC_BOX_LEAD_IN = 0.5f;

// One stage of the data file.
struct MusicBoxStage {
    float time = 1.0f;   // seconds for the light to go once around the ring
    int count = 1;       // colours in the sequence
    std::string success; // the element that shows the stage's result
    GUIWindow* result = nullptr;
};

// The stages under the "stages" element of the document's root; false with an error entry when the element
// is missing, holds no stage, or a stage's time is not above 0 or its count below 1.
bool ReadMusicBoxStages(const cXmlNode& root, std::vector<MusicBoxStage>& stages);

// The light at lamp k, fraction f of the way through it, for the timer within one turn of the given time.
struct MusicBoxLight {
    int k = 0;
    float f = 0.0f;
};
MusicBoxLight MusicBoxLightAt(float timer, float time);

// A stage's phases: the light runs and deals the colours, the lamps fade, the player answers, and the stage
// is shown won or lost.
enum MusicBoxPhase : int {
    MUSIC_BOX_DEAL = 0,
    MUSIC_BOX_FADE = 2,
    MUSIC_BOX_ANSWER = 3,
    MUSIC_BOX_WON = 4,
    MUSIC_BOX_LOST = 5,
};

class MiniGameMusicBox : public MiniGame {
public:
    explicit MiniGameMusicBox(GUIWindow* parent);
    ~MiniGameMusicBox() override;

    // One step of the current phase; false always: the game ends only through Finish.
    bool IsWorkingDone(float dt) override;
    // Starts again from the first stage.
    void Show() override;

    // Lamp i visible at level x above 0 and coloured with opacity x; i from -12 to -1 only colours lamp
    // i + 12. A sector lamp's big lamp gets the opacity too.
    void SetLamp(int i, float level);
    // The trail of the light at lamp k, fraction f; hide_big hides the big lamps of the lamps put out.
    void DrawTrail(int k, float f, bool hide_big);
    // The lamps with light fade to at most level a.
    void FadeLamps(float a);
    void StartStage();
    // GUI_EVENT_CLICK of a colour button (the sender).
    void OnButton(uintptr_t sender);

    float m_timer = 0.0f;
    float m_lead_in = MUSIC_BOX_LEAD_IN;
    std::array<GUIWindow*, MUSIC_BOX_LAMP_COUNT> m_lamps{};
    std::array<GUIWindow*, MUSIC_BOX_COLOUR_COUNT> m_big_lamps{};
    std::array<GUIWindow*, MUSIC_BOX_COLOUR_COUNT> m_buttons{};
    std::vector<MusicBoxStage> m_stages;
    std::deque<int> m_sequence;
    size_t m_stage = 0;
    int m_light = -1;
    int m_remaining = 0;
    cSoundResource* m_big_circle_sound = nullptr;
    cSoundResource* m_small_circle_sound = nullptr;
    cSoundResource* m_fail_sound = nullptr;
    cSoundResource* m_correct_sound = nullptr;
    cSoundResource* m_victory_sound = nullptr;
    MusicBoxPhase m_phase = MUSIC_BOX_DEAL;
    std::array<GUIWindow*, MUSIC_BOX_COLOUR_COUNT> m_shines{};
};
