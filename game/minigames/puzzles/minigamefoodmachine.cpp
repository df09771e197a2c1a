/*
 * Simulates coins that are thrown in, bounced off a bat moved by the mouse and caught in a slot,
 * each catch releasing a donut. SetState starts a round on entering the working state; from then
 * on ProcessInput drives the physics with the frame time, while IsWorkingDone tests for the win. A
 * step moves the bat, then the coins, and only then throws a new one. Collisions compare world
 * boxes, so each moved element is placed at once before it is tested. The constructor sets up the
 * game's own camera and measures the bat's travel, and the destructor undoes the camera.
 */
#include "game/minigames/puzzles/minigamefoodmachine.h"

#include "engine/camera/camera.h"
#include "engine/camera/camerahandle.h"
#include "engine/camera/cameramanager.h"
#include "engine/core/inputsystem.h"
#include "engine/core/maths/mathutil.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelinstance.h"
#include "engine/render/graphicssystem.h"
#include "engine/sound/soundplayer.h"
#include "game/minigames/puzzles/puzzlesupport.h"
#include "gui/include/guisystem.h"
#include "gui/sources/guiwidgetutil.h"
#include "platform/input/dinput.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Serves as the acceleration, as the greatest falling speed and as the speed of a full bounce. A
// bounce at 340 against a pull of 340 rises about 340 / 2 = 170 units.
constexpr float GRAVITY = 340.0f;
// The limits and the loss line are compared with a coin's matrix offset, so they count from the
// spot where coins are thrown and not in world coordinates.
constexpr float LEFT_LIMIT = 70.0f;
constexpr float RIGHT_LIMIT = 880.0f;
constexpr float SIDE_SPEED = 130.0f;
constexpr float LOST_BELOW = -180.0f;
const cVector3 THROW_VELOCITY(130.0f, 85.0f, 0.0f);
constexpr float FIRST_THROW = 3.0f;
constexpr float THROW_PERIOD = 5.0f;
// The longest physics step: a coin falling at full speed moves under 6 units in it, well within the height
// of the band where it meets the bat's top above the loss line, however long the frame.
constexpr float LONGEST_STEP = 1.0f / 60.0f;

FoodMachineBox BoxOf(const GUIWindow* window) {
    const ModelInstance* model = ElementModel(window);
    // An element without a model gets an inside-out box, which IsEmpty recognises.
    if (!model)
        return FoodMachineBox{cVector3(1, 1, 1), cVector3(-1, -1, -1)};
    return FoodMachineBox{model->m_bounds.m_world_min, model->m_bounds.m_world_max};
}

bool IsEmpty(const FoodMachineBox& box) {
    return box.min.x > box.max.x || box.min.y > box.max.y;
}

// The box with a part of its height taken off at the bottom and at the top.
FoodMachineBox TrimHeight(FoodMachineBox box, float fraction) {
    // The cut is made at both ends, so a fraction of 0.35 leaves the middle 30 % of the height.
    const float cut = fraction * (box.max.y - box.min.y);
    box.min.y += cut;
    box.max.y -= cut;
    return box;
}

cVector3 Offset(const GUIWindow* window) {
    return cVector3(window->m_world.At(3, 0), window->m_world.At(3, 1), window->m_world.At(3, 2));
}

// Contact can last for several steps; a sound still playing is not started again.
void PlayOnce(cSoundResource* sound) {
    if (sound && !cSoundPlayer::Instance()->IsPlaying(sound))
        cSoundPlayer::Instance()->Play(sound, false);
}

} // namespace

MiniGameFoodMachine::MiniGameFoodMachine(GUIWindow* parent) : MiniGame("foodmachine", parent) {
    AttachFormByName("minigames\\location_6\\food_machine");

    GraphicsSystem* graphics = GraphicsSystem::Existing();
    if (graphics && graphics->m_camera_manager)
        m_camera = graphics->m_camera_manager->CreateCamera(CAMERA_ORTHOGRAPHIC);
    Camera* camera = m_camera ? m_camera->Get() : nullptr;
    if (camera) {
        camera->m_near = 1000.0f;
        camera->m_far = -1000.0f;
        camera->m_width = 1024.0f;
        camera->m_height = 768.0f;
    }
    if (GUIWindow* bbox = RequireChild("bbox")) {
        ShowElement(bbox, false);
        const FoodMachineBox box = BoxOf(bbox);
        // The view is fitted to the bounding element only if that could be measured; otherwise the
        // size set above stands.
        if (camera && !IsEmpty(box)) {
            camera->m_view_rect = cViewRect{box.min.x, box.min.y, box.max.x, box.max.y};
            camera->m_keep_rect = 1;
        }
    }

    if ((m_bat = RequireChild("bat")))
        SelectAnimation(ElementModel(m_bat), "bat");

    m_coins[0] = RequireChild("coin");
    if (m_coins[0] && ElementModel(m_coins[0]))
        for (int i = 1; i < FOOD_MACHINE_COINS; ++i) {
            // The form holds a single coin; the others are windows with their own copy of its
            // model, so that each can move and hide by itself.
            auto* copy = new GUIWindow(m_coins[0]->m_name, m_coins[0]->m_parent);
            copy->m_visual.SetModel(new ModelInstance(*ElementModel(m_coins[0])));
            // The copy's model belongs to its window, which deletes it with itself.
            copy->m_visual.m_owns_main = true;
            copy->MoveToFront(true);
            m_coins[i] = copy;
        }

    for (int i = 0; i < FOOD_MACHINE_DONUTS; ++i)
        m_donuts[i] = RequireChild("donut_" + std::to_string(i));
    m_edge = RequireChild("edge");
    m_hole = RequireChild("hole");

    if ((m_helper = RequireChild("helper"))) {
        // Hidden as a window too, so that showing the form does not show its model again.
        ShowElement(m_helper, false);
        // The helper's animation marks the bat's travel: its left edge is read at the first and at
        // the last frame. Each Update must come between setting the time and reading the bounds,
        // or both readings would show an old pose. Edges at 100 and 700 would let the bat move
        // from 0 to 600.
        if (ModelInstance* model = ElementModel(m_helper)) {
            SelectAnimation(model, "main");
            model->SetVisible(false);
            SetAnimationTime(model, 0.0f);
            model->Update(false);
            m_bat_range_start = model->m_bounds.m_world_min.x;
            SetAnimationTime(model, AnimationEnd(model));
            model->Update(false);
            m_bat_range_end = model->m_bounds.m_world_min.x;
        }
    }

    if (GUIWindow* back = RequireChild("food_machine_back"))
        back->MoveToFront(true);
    if (GUIWindow* machine = RequireChild("food_machine"))
        machine->MoveToFront(false);

    for (GUIWindow* child : m_children)
        if (ModelInstance* model = ElementModel(child))
            model->m_camera = m_camera;

    AssignSound(m_coin02, "audio\\game\\coin02");
    AssignSound(m_coin03, "audio\\game\\coin03");
    AssignSound(m_doughnut, "audio\\game\\doughnut");
    // No coin moves until SetState enters the working state.
    m_running = false;
}

MiniGameFoodMachine::~MiniGameFoodMachine() {
    if (m_cursor_hidden)
        ShowSystemCursor(true);
    ReleaseSound(m_coin02);
    ReleaseSound(m_coin03);
    ReleaseSound(m_doughnut);
    // The form's models outlive this window: they go back to the GUI's camera before this one goes.
    for (GUIWindow* child : m_children)
        if (ModelInstance* model = ElementModel(child))
            if (model->m_camera == m_camera)
                model->m_camera = GUISystem::GetCamera();
    GraphicsSystem* graphics = GraphicsSystem::Existing();
    if (m_camera && graphics && graphics->m_camera_manager)
        graphics->m_camera_manager->DestroyCamera(m_camera);
}

void MiniGameFoodMachine::ShowSystemCursor(bool show) {
    ShowCursor(show);
    // Remembers the last request, so that the destructor can bring the cursor back if the game
    // goes while it is hidden.
    m_cursor_hidden = !show;
}

void MiniGameFoodMachine::Show() {
    MiniGame::Show();
    if (m_incomplete)
        return;
    // The bat follows differences in cursor position; without a fresh starting point the first
    // step would make it jump.
    GetCursorPos(&m_previous_cursor);
    m_donuts_out = 0;
    SetAnimationTime(ElementModel(m_bat), 0.0f);
    for (GUIWindow* donut : m_donuts)
        SetAnimationTime(ElementModel(donut), 0.0f);
    ShowSystemCursor(false);
}

void MiniGameFoodMachine::SetState(int32_t state) {
    GUIFormWindow::SetState(state);
    if (state != FORM_STATE_WORKING) {
        ShowSystemCursor(true);
        return;
    }
    ShowSystemCursor(false);
    SelectAnimation(ElementModel(m_bat), "bat");
    SelectAnimation(ElementModel(m_helper), "main");
    // Coins left over from an earlier round return to the throwing spot, and clearing m_active
    // below frees all their slots.
    for (GUIWindow* coin : m_coins)
        if (coin)
            coin->SetMatrix(cMatrix4());
    m_throw_timer = FIRST_THROW;
    m_active.fill(false);
    m_coins_per_donut = 1;
    m_donuts_out = 0;
    m_running = true;
}

void MiniGameFoodMachine::Finish(const std::string& result) {
    MiniGame::Finish(result);
    ShowSystemCursor(true);
}

bool MiniGameFoodMachine::ProcessInput(const cVector3& point, bool button) {
    cInputSystem* input = cInputSystem::Instance();
    // Testing for the waiting result keeps Escape from replacing a result already reached.
    if (input && input->WentDown(INPUT_KEYBOARD, DIK_ESCAPE) && m_result == MINI_GAME_WAIT)
        Finish(MINI_GAME_CLOSE);
    const bool taken = MiniGame::ProcessInput(point, button);
    if (m_running) {
        const cTimerManager* timers = cTimerManager::Instance();
        StepPhysics(timers ? timers->m_frame_time : 0.0f);
    }
    return taken;
}

bool MiniGameFoodMachine::IsWorkingDone(float dt) {
    const ModelInstance* first = ElementModel(m_donuts[0]);
    // Releasing the last donut is not enough: the win also waits until the first donut's animation
    // stands at its end.
    if (m_donuts_out == FOOD_MACHINE_DONUTS && AnimationTime(first) == AnimationEnd(first))
        Finish(MINI_GAME_WIN);
    return GUIFormWindow::IsWorkingDone(dt);
}

void MiniGameFoodMachine::StepPhysics(float dt) {
    if (m_bat) {
        // Starting from the previous position means that a failed GetCursorPos leaves the bat
        // where it is.
        POINT cursor = m_previous_cursor;
        GetCursorPos(&cursor);
        // Never negative, so the bounds handed to Clamp stay in order even without a usable
        // helper.
        const float range = std::max(0.0f, m_bat_range_end - m_bat_range_start);
        const float x = Clamp(Offset(m_bat).x + float(cursor.x - m_previous_cursor.x), 0.0f, range);
        m_bat->SetMatrix(cMatrix4::Translation(cVector3(x, 0.0f, 0.0f)));
        PlaceElementNow(m_bat);
        m_previous_cursor = cursor;
    }
    // A long frame is cut into equal steps, so that no coin falls through the bat between two tests.
    const int steps = std::max(1, int(std::ceil(dt / LONGEST_STEP)));
    for (int step = 0; step < steps; ++step)
        StepCoins(dt / float(steps));
}

void MiniGameFoodMachine::StepCoins(float dt) {
    for (int i = 0; i < FOOD_MACHINE_FLYING_COINS; ++i)
        if (m_active[i] && m_coins[i])
            StepCoin(i, dt);

    m_throw_timer -= dt;
    if (m_throw_timer < 0.0f) {
        // The first free coin is thrown, and it starts moving in the next step. If all are in
        // flight this throw is skipped, yet the timer starts again all the same.
        for (int i = 0; i < FOOD_MACHINE_FLYING_COINS; ++i) {
            if (m_active[i] || !m_coins[i])
                continue;
            m_active[i] = true;
            ShowElement(m_coins[i], true);
            m_coins[i]->SetMatrix(cMatrix4());
            PlaceElementNow(m_coins[i]);
            m_velocity[i] = THROW_VELOCITY;
            break;
        }
        m_throw_timer = THROW_PERIOD;
    }
}

void MiniGameFoodMachine::StepCoin(int index, float dt) {
    GUIWindow* coin = m_coins[index];
    cVector3& v = m_velocity[index];
    // The speed changes before the position, and the fall is capped at 340 units per second; the
    // limit on the step length counts on this cap.
    v.y = std::max(v.y - GRAVITY * dt, -GRAVITY);
    const cVector3 p = Offset(coin) + v * dt;
    // A coin is thrown at offset 0, left of this limit, so only one moving left may be turned;
    // otherwise its direction would be touched right at the throw.
    if (v.x < 0.0f && p.x < LEFT_LIMIT)
        v.x = SIDE_SPEED;
    if (p.x > RIGHT_LIMIT)
        v.x = -SIDE_SPEED;
    if (p.y < LOST_BELOW) {
        ShowElement(coin, false);
        m_active[index] = false;
    }
    cMatrix4 placed = coin->m_world;
    placed.At(3, 0) = p.x;
    placed.At(3, 1) = p.y;
    placed.At(3, 2) = p.z;
    coin->SetMatrix(placed);
    // The box follows the coin at once, so that the tests below see this step's place.
    PlaceElementNow(coin);

    // The slot is tested first, and any contact with it ends the step, so a coin in the slot
    // bounces off neither the edge nor the bat.
    const FoodMachineBox a = CoinBox(BoxOf(coin));
    switch (TestSlot(a, BoxOf(m_hole))) {
    case SlotOutcome::TurnedBack:
        v.x = -SIDE_SPEED;
        return;
    case SlotOutcome::Caught:
        m_active[index] = false;
        coin->SetVisible(false);
        // The count starts at 1 and is set back to 1, so every caught coin releases a donut.
        --m_coins_per_donut;
        cSoundPlayer::Instance()->Play(m_coin03, false);
        cSoundPlayer::Instance()->Play(m_doughnut, false);
        if (m_coins_per_donut <= 0) {
            ReleaseDonut();
            m_coins_per_donut = 1;
        }
        return;
    case SlotOutcome::Passing:
        return;
    case SlotOutcome::Outside:
        break;
    }
    if (Overlap(a, BoxOf(m_edge))) {
        v.y = GRAVITY;
        PlayOnce(m_coin02);
    }
    // The bat comes after the edge, so its bounce prevails when a coin touches both.
    const FoodMachineBox bat = BatTop(BoxOf(m_bat));
    if (Overlap(a, bat)) {
        v = BatBounce(a, bat, v);
        if (ModelInstance* model = ElementModel(m_bat)) {
            // Rewinding first lets the hit animation play from its start even when the last one
            // has not ended.
            model->m_player.m_time = 0.0f;
            model->m_player.Play();
        }
        PlayOnce(m_coin02);
    }
}

void MiniGameFoodMachine::ReleaseDonut() {
    // Keeps the index inside m_donuts when more coins are caught than there are donuts.
    if (m_donuts_out >= FOOD_MACHINE_DONUTS)
        return;
    if (ModelInstance* model = ElementModel(m_donuts[m_donuts_out])) {
        SelectAnimation(model, "donut");
        model->m_player.Play();
    }
    ++m_donuts_out;
}

FoodMachineBox MiniGameFoodMachine::CoinBox(const FoodMachineBox& coin) {
    FoodMachineBox box = coin;
    // Lifts the bottom by 15 % of the height, so a coin 40 high must sink 6 units into something
    // before it counts as touching from above.
    box.min.y += 0.3f * 0.5f * (coin.max.y - coin.min.y);
    return box;
}

FoodMachineBox MiniGameFoodMachine::BatTop(const FoodMachineBox& bat) {
    FoodMachineBox box = bat;
    // Only the top tenth of the bat bounces coins; one that meets it lower down falls on.
    box.min.y += 0.9f * (bat.max.y - bat.min.y);
    return box;
}

bool MiniGameFoodMachine::Overlap(const FoodMachineBox& a, const FoodMachineBox& b) {
    // Boxes that just touch overlap, and depth is ignored.
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// Take a hole from 800 to 900 across and 0 to 100 high. A coin whose top is below 35 is turned
// back. With its top higher, it is caught once its right side reaches 860, which is 60 past the
// hole's left side, and until then it is passing.
SlotOutcome MiniGameFoodMachine::TestSlot(const FoodMachineBox& coin, const FoodMachineBox& hole) {
    if (IsEmpty(hole) || !Overlap(coin, hole))
        return SlotOutcome::Outside;
    const FoodMachineBox frame = TrimHeight(hole, 0.35f);
    if (IsEmpty(frame) || coin.max.x < frame.min.x || coin.max.y < frame.min.y)
        return SlotOutcome::TurnedBack;
    FoodMachineBox inside = TrimHeight(hole, 0.3f);
    inside.min.x += 60.0f;
    inside.max.x += 60.0f;
    if (!IsEmpty(inside) && inside.min.x <= coin.max.x && inside.min.y <= coin.max.y)
        return SlotOutcome::Caught;
    return SlotOutcome::Passing;
}

cVector3 MiniGameFoodMachine::BatBounce(const FoodMachineBox& coin, const FoodMachineBox& bat_top,
                                        const cVector3& velocity) {
    const float width = bat_top.max.x - bat_top.min.x;
    // Also covers the inside-out box of a bat without a model, whose width is negative.
    if (width <= 0.0f)
        return velocity;
    const float t1 = Clamp((coin.min.x - bat_top.min.x) / width, 0.0f, 1.0f);
    const float t2 = Clamp((coin.max.x - bat_top.min.x) / width, 0.0f, 1.0f);
    // On a bat from 0 to 100, a coin from 20 to 30 gives 1 - 2 * 0.5 = 0 and goes straight up at
    // 170. A coin from 45 to 55 gives -1 and leaves to the right at 130 and upward at 340. The
    // clamp gives every hit further right the same result, while hits near the left end go left.
    const float k = Clamp(1.0f - 2.0f * (t1 + t2), -1.0f, 1.0f);
    return cVector3(-SIDE_SPEED * k, (50.0f + 50.0f * std::fabs(k)) * GRAVITY / 100.0f, velocity.z);
}
