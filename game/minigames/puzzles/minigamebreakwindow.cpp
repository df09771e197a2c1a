#include "game/minigames/puzzles/minigamebreakwindow.h"

#include "engine/camera/camerahandle.h"
#include "engine/camera/cameramanager.h"
#include "engine/core/inputsystem.h"
#include "engine/core/log/logger.h"
#include "engine/core/maths/mathutil.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelinstance.h"
#include "engine/render/graphicssystem.h"
#include "game/minigames/puzzles/puzzlesupport.h"
#include "gui/include/guisystem.h"
#include "gui/sources/guiwidgetutil.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The point lies strictly inside the window's model's world box in x and y.
bool Contains(const GUIWindow* window, const cVector3& c) {
    const ModelInstance* model = ElementModel(window);
    if (!model)
        return false;
    const BoundingBox& box = model->m_bounds;
    return c.x > box.m_world_min.x && c.x < box.m_world_max.x && c.y > box.m_world_min.y && c.y < box.m_world_max.y;
}

// The two windows' world boxes overlap in x and y (touching counts).
bool Overlaps(const GUIWindow* a, const GUIWindow* b) {
    const ModelInstance* ma = ElementModel(a);
    const ModelInstance* mb = ElementModel(b);
    if (!ma || !mb)
        return false;
    const BoundingBox& p = ma->m_bounds;
    const BoundingBox& q = mb->m_bounds;
    return !(p.m_world_min.x > q.m_world_max.x || p.m_world_max.x < q.m_world_min.x ||
             p.m_world_min.y > q.m_world_max.y || p.m_world_max.y < q.m_world_min.y);
}

cMatrix4 TurnedAt(float angle, const cVector3& position) {
    cMatrix4 matrix;
    cMatrix4::RotateZ(matrix, angle);
    matrix.At(3, 0) = position.x;
    matrix.At(3, 1) = position.y;
    matrix.At(3, 2) = position.z;
    return matrix;
}

} // namespace

float BreakWindowAngle(const cVector3& start, const cVector3& cursor, float previous) {
    cVector3 v = start - cVector3(cursor.x, cursor.y, 0.0f);
    if (std::hypot(v.x, v.y, v.z) < 1e-5f)
        return previous;
    v.Normalize();
    const float angle = start.y > cursor.y ? 0.0f : cVector3::AngleBetween(v, cVector3(-1, 0, 0));
    return std::isfinite(angle) ? Clamp(angle, 0.0f, BREAK_WINDOW_MAX_ANGLE) : 0.0f;
}

MiniGameBreakWindow::MiniGameBreakWindow(GUIWindow* parent) : MiniGame("break_window", parent) {
    AttachFormByName("minigames\\location_9\\break_window\\break_window");
    for (int n = 0;; ++n) {
        GUIWindow* stage = FindChild("window_" + std::to_string(n));
        if (!stage)
            break;
        stage->SetVisible(false);
        m_window_stages.push_back(stage);
    }

    GraphicsSystem* graphics = GraphicsSystem::Instance();
    if (graphics && graphics->m_camera_manager)
        m_camera = graphics->m_camera_manager->CreateCamera(CAMERA_ORTHOGRAPHIC);
    if (Camera* camera = m_camera ? m_camera->Get() : nullptr) {
        camera->m_near = 1000.0f;
        camera->m_far = -1000.0f;
        camera->m_width = 1024.0f;
        camera->m_height = 768.0f;
        camera->m_keep_rect = 1;
        if (GUIWindow* bbox = RequireChild("bbox")) {
            PlaceElementNow(bbox);
            bbox->SetVisible(false);
            if (const ModelInstance* model = ElementModel(bbox)) {
                const BoundingBox& box = model->m_bounds;
                camera->m_view_rect = {box.m_world_min.x, box.m_world_min.y, box.m_world_max.x, box.m_world_max.y};
            }
        }
    }

    m_stone = RequireChild("stone");
    m_arrow = RequireChild("arrow");
    m_indicator = RequireChild("indicator");
    m_indicator_full = RequireChild("indicator_full");
    m_background = RequireChild("background");
    m_fence = RequireChild("fence");
    if ((m_boom = RequireChild("boom"))) {
        m_boom->MoveToFront(false);
        m_boom->SetVisible(false);
    }
    if (m_stone &&
        std::sscanf(m_stone->GetProperty("xyz").c_str(), "%f,%f,%f", &m_start.x, &m_start.y, &m_start.z) != 3) {
        QV_LOG_ERROR("Mini-game break_window: the stone's \"xyz\" is not three numbers");
        m_incomplete = true;
    }
    for (GUIWindow* front : {m_indicator, m_indicator_full, m_stone, m_arrow, FindChild("frame")})
        if (front)
            front->MoveToFront(false);
    for (GUIWindow* child : m_children)
        if (ModelInstance* model = ElementModel(child))
            model->m_camera = m_camera;

    AssignSound(m_wall_sound, "audio\\game\\stone_wall");
    AssignSound(m_glass_sound, "audio\\game\\broke_glass");
}

MiniGameBreakWindow::~MiniGameBreakWindow() {
    ReleaseSound(m_wall_sound);
    ReleaseSound(m_glass_sound);
    // The children outlive this body: they stop using the camera before it goes.
    for (GUIWindow* child : m_children)
        if (ModelInstance* model = ElementModel(child))
            if (model->m_camera == m_camera)
                model->m_camera = nullptr;
    GraphicsSystem* graphics = GraphicsSystem::Existing();
    if (graphics && graphics->m_camera_manager && m_camera)
        graphics->m_camera_manager->DestroyCamera(m_camera);
}

void MiniGameBreakWindow::Show() {
    MiniGame::Show();
    if (m_incomplete)
        return;
    for (GUIWindow* piece : {m_stone, m_arrow, m_indicator, m_indicator_full})
        piece->SetMatrix(cMatrix4::Translation(m_start));
    m_indicator->SetVisible(false);
    m_indicator_full->SetVisible(false);
    if (ModelInstance* fill = ElementModel(m_indicator_full))
        fill->m_player.SetAnimation("main");
    m_angle = 0.0f;
    m_phase = READY;
    m_hits = 0;
    for (GUIWindow* stage : m_window_stages) {
        stage->SetVisible(false);
        PlaceElementNow(stage);
    }
}

bool MiniGameBreakWindow::ProcessInput(const cVector3& point, bool button) {
    const GUIWindowGuard alive(this);
    const bool taken = MiniGame::ProcessInput(point, button);
    if (!alive.Alive() || m_incomplete)
        return taken;
    if (m_phase == AIMING) {
        m_angle = BreakWindowAngle(m_start, point, m_angle);
        if (LeftButtonWentDown())
            m_phase = CHARGE_START;
    } else if (m_phase == CHARGING) {
        cInputSystem* input = cInputSystem::Instance();
        if (!input || !input->IsDown(INPUT_MOUSE, MOUSE_LEFT))
            m_phase = THROW;
    }
    return taken;
}

bool MiniGameBreakWindow::IsWorkingDone(float dt) {
    if (m_incomplete)
        return GUIFormWindow::IsWorkingDone(dt);
    const float frame_time = cTimerManager::Instance()->m_frame_time;
    ModelInstance* fill = ElementModel(m_indicator_full);
    switch (m_phase) {
    case READY:
        m_indicator->SetVisible(false);
        m_indicator_full->SetVisible(false);
        m_arrow->SetVisible(true);
        for (GUIWindow* piece : {m_stone, m_arrow, m_indicator, m_indicator_full})
            piece->SetMatrix(cMatrix4::Translation(m_start));
        if (GUISystem* gui = GUISystem::Existing())
            m_angle = BreakWindowAngle(m_start, gui->GetCursorPosition(), m_angle);
        m_phase = AIMING;
        break;
    case AIMING:
        m_arrow->SetMatrix(TurnedAt(m_angle, m_start));
        break;
    case CHARGE_START:
        if (fill) {
            fill->m_player.m_time = 0.0f;
            fill->m_player.Play();
        }
        m_indicator_full->SetMatrix(m_arrow->m_world);
        m_indicator->SetMatrix(m_arrow->m_world);
        m_indicator_full->SetVisible(true);
        m_indicator->SetVisible(true);
        m_phase = CHARGING;
        break;
    case THROW: {
        const float end = AnimationEnd(fill);
        const float power = fill && end > 0.0f ? Clamp(fill->m_player.m_time / end, 0.0f, 1.0f) : 0.0f;
        if (fill)
            fill->m_player.Rewind();
        m_indicator->SetVisible(false);
        m_indicator_full->SetVisible(false);
        m_arrow->SetVisible(false);
        m_position = m_start;
        m_velocity = cVector3(std::cos(m_angle) * BREAK_WINDOW_THROW_SPEED * power,
                              std::sin(m_angle) * BREAK_WINDOW_THROW_SPEED * power, 0.0f);
        m_gravity = BREAK_WINDOW_GRAVITY;
        m_angle = 0.0f;
        m_phase = FLIGHT;
        break;
    }
    case FLIGHT:
        Fly(frame_time);
        break;
    case IMPACT:
        m_timer -= frame_time;
        if (m_timer < 0.0f) {
            m_boom->SetVisible(false);
            m_phase = READY;
        }
        break;
    case WON:
        m_timer -= frame_time;
        if (m_timer < 0.0f) {
            Finish(MINI_GAME_WIN);
            return false;
        }
        break;
    default:
        break;
    }
    return GUIFormWindow::IsWorkingDone(dt);
}

void MiniGameBreakWindow::Fly(float frame_time) {
    m_angle += BREAK_WINDOW_SPIN * frame_time;
    m_position += m_velocity * frame_time;
    m_velocity.y -= frame_time * m_gravity;
    m_stone->SetMatrix(TurnedAt(m_angle, m_position));
    // The box follows the stone at once, so that the tests below see this frame's place.
    PlaceElementNow(m_stone);
    const ModelInstance* stone = ElementModel(m_stone);
    const cVector3 c = stone ? stone->m_bounds.m_center : m_position;
    const int n = int(m_window_stages.size());
    for (GUIWindow* stage : m_window_stages) {
        if (!Contains(stage, c))
            continue;
        if (m_hits + 1 < n) {
            ++m_hits;
            m_window_stages[m_hits]->SetVisible(true);
        }
        PlaySound(m_glass_sound);
        if (m_hits + 1 == n) {
            m_phase = WON;
            m_timer = BREAK_WINDOW_WIN_DELAY;
        } else {
            Boom(c);
        }
        return;
    }
    if (Contains(m_fence, c)) {
        PlaySound(m_wall_sound);
        Boom(c);
        return;
    }
    if (!Overlaps(m_stone, m_background))
        m_phase = READY;
}

void MiniGameBreakWindow::Boom(const cVector3& c) {
    m_boom->MoveToFront(false);
    m_boom->SetVisible(true);
    m_boom->SetMatrix(cMatrix4::Translation(c));
    m_timer = BREAK_WINDOW_BOOM_TIME;
    m_phase = IMPACT;
}
