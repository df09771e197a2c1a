// MiniGameFoodMachine ("foodmachine"): a vending machine behind glass. Coins are thrown in one after
// another; they fall under gravity, bounce off the side limits and a bumper, and the player keeps them up
// with a bat that follows the system cursor's sideways movement. A coin that reaches the slot releases a
// donut; the fifth donut wins. The system cursor is hidden while the machine works, and Escape leaves the
// game. Everything is drawn through the game's own camera, clipped to the element "bbox". The skip stays
// offered.
//
// Positions are the translations of the elements' world matrices (offsets from where the form places
// their models), in GUI units; boxes are the world boxes of their models.
#pragma once

#include "game/minigames/minigame.h"
#include "platform/window/win32.h"

#include <array>

class CameraHandle;
class ModelInstance;
class cSoundResource;

constexpr int FOOD_MACHINE_COINS = 4;
// Coins the physics moves; the last coin window stays at its place.
constexpr int FOOD_MACHINE_FLYING_COINS = 3;
constexpr int FOOD_MACHINE_DONUTS = 5;

// An axis-aligned box of an element's model in GUI units.
struct FoodMachineBox {
    cVector3 min;
    cVector3 max;
};

// What a coin inside the slot's box does.
enum class SlotOutcome {
    Outside,    // the coin does not touch the slot
    TurnedBack, // it hits the slot's frame and is sent back to the left
    Caught,     // it goes in
    Passing,    // inside the slot's box, neither turned back nor caught yet
};

class MiniGameFoodMachine : public MiniGame {
public:
    explicit MiniGameFoodMachine(GUIWindow* parent);
    // Shows the system cursor again if the game hid it.
    ~MiniGameFoodMachine() override;

    // Starts with the skip; no donut out, the system cursor hidden.
    void Show() override;
    // Entering the working state (also back from the hint pause) resets the coins, the throw and the donuts
    // and hides the system cursor; every other state shows it.
    void SetState(int32_t state) override;
    // Escape leaves the game; then the base; then, once started, the physics step in every state.
    bool ProcessInput(const cVector3& point, bool button) override;
    // Wins when five donuts are out and the first donut's animation has reached its end.
    bool IsWorkingDone(float dt) override;
    // The base, then the system cursor shown.
    void Finish(const std::string& result) override;

    // The bat's move, then the flying coins and the throw over the frame time, in steps of at most 1/60 s.
    void StepPhysics(float dt);

    // The coin's box with its bottom raised by 0.3 of its half height.
    static FoodMachineBox CoinBox(const FoodMachineBox& coin);
    // The bat's top tenth.
    static FoodMachineBox BatTop(const FoodMachineBox& bat);
    // Overlap on x and y; touching counts.
    static bool Overlap(const FoodMachineBox& a, const FoodMachineBox& b);
    // The coin box (CoinBox) against the slot's box.
    static SlotOutcome TestSlot(const FoodMachineBox& coin, const FoodMachineBox& hole);
    // The velocity after the coin box (CoinBox) meets the bat's top (BatTop): the further right on the bat,
    // the more the coin goes right.
    static cVector3 BatBounce(const FoodMachineBox& coin, const FoodMachineBox& bat_top, const cVector3& velocity);

    GUIWindow* m_bat = nullptr;
    std::array<GUIWindow*, FOOD_MACHINE_COINS> m_coins{};
    std::array<GUIWindow*, FOOD_MACHINE_DONUTS> m_donuts{};
    GUIWindow* m_edge = nullptr;
    GUIWindow* m_hole = nullptr;
    // Its animation "main" gives the bat's range.
    GUIWindow* m_helper = nullptr;
    CameraHandle* m_camera = nullptr;
    // The system cursor of the previous step, screen pixels.
    POINT m_previous_cursor{0, 0};
    std::array<cVector3, FOOD_MACHINE_FLYING_COINS> m_velocity{};
    float m_bat_range_start = 0.0f;
    float m_bat_range_end = 0.0f;
    std::array<bool, FOOD_MACHINE_FLYING_COINS> m_active{};
    cSoundResource* m_coin02 = nullptr;
    cSoundResource* m_coin03 = nullptr;
    cSoundResource* m_doughnut = nullptr;
    int m_donuts_out = 0;
    // Coins still needed for the next donut.
    int m_coins_per_donut = 1;
    float m_throw_timer = 0.0f;
    // The physics runs: from the first working state on.
    bool m_running = false;
    // This game has hidden the system cursor.
    bool m_cursor_hidden = false;

private:
    void ShowSystemCursor(bool show);
    // One step of the flying coins and the throw.
    void StepCoins(float dt);
    // One flying coin's step.
    void StepCoin(int index, float dt);
    // The next donut drops.
    void ReleaseDonut();
};
