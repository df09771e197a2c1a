// MiniGameRoundPuzzle ("round_puzzle"): seven chips on a board, one in the middle and six around it. Six
// turn buttons each turn one triangle of chips (the middle chip and two neighbouring outer chips) by one
// place in 0.8 s. A symbol lights while an outer chip lies on its home point; the game is won two seconds
// after all six are home. Show scrambles the board by random turns.
#pragma once

#include "engine/core/maths/vector3.h"
#include "game/minigames/minigame.h"

#include <array>
#include <vector>

class cSoundResource;

constexpr int ROUND_CHIP_COUNT = 7;
constexpr int ROUND_SLOT_COUNT = 9;
constexpr int ROUND_GROUP_COUNT = 6;
constexpr float ROUND_TURN_TIME = 0.8f;
constexpr float ROUND_HOME_DISTANCE = 0.5f;
constexpr float ROUND_WIN_DELAY = 2.0f;
constexpr int ROUND_SCRAMBLE_TURNS = 1000;

// The slots of each turn group, in turning order; slot = 3 x row + column, slot 0 the middle.
extern const std::array<std::array<int, 3>, ROUND_GROUP_COUNT> ROUND_GROUPS;

// The slots after group g turned: the second slot holds what the first held, the third the second's, the
// first the third's.
template <class T> void RotateGroup(std::array<T, ROUND_SLOT_COUNT>& slots, int g) {
    const auto& s = ROUND_GROUPS[g];
    const T last = slots[s[2]];
    slots[s[2]] = slots[s[1]];
    slots[s[1]] = slots[s[0]];
    slots[s[0]] = last;
}

class MiniGameRoundPuzzle : public MiniGame {
public:
    explicit MiniGameRoundPuzzle(GUIWindow* parent);
    ~MiniGameRoundPuzzle() override;

    // A pending home check, the turn's animation, then the delay to the win.
    bool IsWorkingDone(float dt) override;
    // Scrambles the board until no outer chip is home.
    void Show() override;

    // One chip of the turn: where it comes from and where it goes.
    struct Mover {
        int slot = 0;
        GUIWindow* chip = nullptr;
        cVector3 centre;
        cVector3 target;
        cVector3 translation;
    };
    // The movers of group g, from the chips' current places.
    void PrepareTurn(int g);
    // The mover's chip at fraction t of its way.
    void ApplyMover(const Mover& mover, float t);
    // Lights the symbols of the chips that are home; all six home solves the puzzle.
    void CheckHomes();
    // Chip j lies on its point (x, y distance of the box centres below 0.5).
    bool IsHome(int j) const;
    // GUI_EVENT_CLICK of a turn button (the sender).
    void OnTurn(uintptr_t sender);

    // Chip N is "chip_" + N; point and symbol N belong to chip N (index 0 stays null: the middle chip has
    // no home).
    std::vector<GUIWindow*> m_chips;
    std::vector<GUIWindow*> m_points;
    std::vector<GUIWindow*> m_symbols;
    std::vector<GUIWindow*> m_turn_buttons;
    std::array<GUIWindow*, ROUND_SLOT_COUNT> m_slots{};
    bool m_solved = false;
    bool m_turning = false;
    bool m_check_pending = false;
    float m_timer = 0.0f;
    std::array<Mover, 3> m_movers;
    int m_group = 0;
    cSoundResource* m_turn_sound = nullptr;
    cSoundResource* m_home_sound = nullptr;
};
