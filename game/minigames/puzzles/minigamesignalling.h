// MiniGameSignalling ("signalling"): glowing balls run along their paths on a signal board, and the player
// catches them before they get through. Every ball that gets through, and every coloured ball caught
// outside its zone, puts time back on the countdown clock; the game is won when the clock runs out.
#pragma once

#include "game/minigames/minigame.h"

#include <cstdint>
#include <vector>

class cSoundResource;

constexpr float SIGNALLING_START_TIME = 20.0f;
constexpr float SIGNALLING_MAX_TIME = 180.0f;
constexpr float SIGNALLING_THROUGH_PENALTY = 2.0f;
constexpr float SIGNALLING_ZONE_PENALTY = 5.0f;
constexpr float SIGNALLING_ALARM_TIME = 5.0f;
constexpr float SIGNALLING_START_INTERVAL = 1.0f;
constexpr int SIGNALLING_MAX_RUNNING = 7;
// Animation frames over which a starting ball's glow fades in.
constexpr float SIGNALLING_FADE_FRAMES = 20.0f;

enum SignallingKind : int { SIGNALLING_PLAIN = 0, SIGNALLING_RED = 1, SIGNALLING_BLUE = 2 };

class MiniGameSignalling : public MiniGame {
public:
    struct Ball {
        GUIWindow* ball; // hidden click target
        GUIWindow* glow; // what the player sees
        int kind;
    };

    explicit MiniGameSignalling(GUIWindow* parent);
    ~MiniGameSignalling() override;

    bool ProcessInput(const cVector3& point, bool button) override;
    bool IsWorkingDone(float dt) override;
    void Show() override;
    void Finish(const std::string& result) override;

    // The kind a draw of the shared generator gives: r = value % 200; blue above 185, red above 170.
    static int KindOfDraw(uint32_t value);
    // The four clock digits (tens of minutes, minutes, tens of seconds, seconds) of the time.
    static void ClockDigits(float time, int digits[4]);

    std::vector<Ball> m_balls;
    std::vector<GUIWindow*> m_digits; // "number_3" .. "number_0"
    std::vector<int> m_free;
    std::vector<int> m_running;
    GUIWindow* m_blue_zone = nullptr;
    GUIWindow* m_red_zone = nullptr;
    int m_running_count = 0;
    float m_time_left = SIGNALLING_START_TIME;
    float m_start_timer = 0.0f;
    cSoundResource* m_hum_sound = nullptr;
    cSoundResource* m_catch_sound = nullptr;
    cSoundResource* m_alarm_sound = nullptr;
    bool m_alarm_on = false;

private:
    // Back to the free balls: glow hidden and clear, both paths at their start.
    void Free(int index);
    void StartBall();
};
