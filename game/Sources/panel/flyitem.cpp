#include "game/Sources/panel/flyitem.h"

#include "engine/core/maths/matrix4.h"
#include "engine/model/modelinstance.h"
#include "engine/particle/particleresource.h"
#include "engine/particle/particlesystem.h"
#include "gui/include/guiparticleeffect.h"
#include "gui/include/guiwindow.h"
#include "gui/include/guiwindowmanager.h"

#include <algorithm>

namespace {

// The last part of the timer over which the flight slows to a tenth of its speed.
constexpr float SLOW_ZONE = 0.3f;
// The timer runs down this much faster after arrival.
constexpr float AFTER_ARRIVAL_RATE = 1.5f;

} // namespace

std::map<int32_t, FlyCompletion>& FlyItemHandlers() {
    // Never destroyed: the singleton list, which runs among the exit routines, clears it from the panel.
    static auto* handlers = new std::map<int32_t, FlyCompletion>();
    return *handlers;
}

void CompleteFlyRecord(const ProgressEntry& record) {
    if (record.m_kind == FLY_DONE)
        return;
    auto it = FlyItemHandlers().find(record.m_kind);
    if (it != FlyItemHandlers().end() && it->second)
        it->second(record);
}

FlyItem::FlyItem(const cVector3& destination, const cVector3& origin, const ModelInstance* model,
                 const ProgressEntry& record)
    : m_destination(destination), m_origin(origin), m_record(record) {
    if (model)
        m_model = std::make_unique<ModelInstance>(*model);
    GUIWindowManager* windows = GUIWindowManager::Instance();
    m_window = new GUIWindow("fly_item", windows ? windows->GetWindow("game_panel") : nullptr);
    if (m_model) {
        m_window->m_visual.SetModel(m_model.get());
        m_model->SetVisible(true);
    }
    m_window->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_window->SetVisible(true);
    Place(m_origin, 1.0f);
}

FlyItem::~FlyItem() {
    // The trail goes before its window, the window before the model it shows.
    m_effect.reset();
    delete m_window;
}

void FlyItem::AttachEffect(ParticleResource* resource) {
    m_effect.reset();
    if (!resource)
        return;
    m_effect = std::make_unique<GUIParticleEffect>(resource->m_template, m_window, m_timer);
    m_effect->Start(m_origin.x, m_origin.y, m_origin.z);
}

cVector3 FlyItem::PositionAt(float timer) const {
    const float k = std::clamp((timer - 1.0f) / (START_TIMER - 1.0f), 0.0f, 1.0f);
    return m_destination + (m_origin - m_destination) * k;
}

void FlyItem::Place(const cVector3& point, float growth) {
    // The model's own centre, scaled as the matrix below scales it, comes to the point. The centre is taken
    // from the model's local box: its world box follows the window's last matrix, which this one replaces.
    cVector3 centre;
    if (m_model) {
        BoundingBox box;
        m_model->ComputeLocalBounds(box);
        centre = (box.m_local_min + box.m_local_max) * 0.5f;
    }
    const float scale = m_scale * growth;
    const cVector3 position(point.x - centre.x * scale, point.y - centre.y * scale, point.z - centre.z);
    cMatrix4 matrix = cMatrix4::FromPositionScale(position, cVector3(m_scale, m_scale, 1.0f));
    for (int column = 0; column < 3; ++column) {
        matrix.At(0, column) *= growth;
        matrix.At(1, column) *= growth;
    }
    m_window->SetMatrix(matrix);
}

bool FlyItem::Update(float dt) {
    if (m_timer - 1.0f > 0.0f) {
        const float a = m_timer - 1.0f;
        m_timer -= a > SLOW_ZONE ? dt : (0.1f + 0.9f * a / SLOW_ZONE) * dt;
        const float k = std::clamp((m_timer - 1.0f) / (START_TIMER - 1.0f), 0.0f, 1.0f);
        const cVector3 point = PositionAt(m_timer);
        Place(point, m_grow ? 0.2f + 0.8f * (1.0f - k) : 1.0f);
        if (m_effect && m_effect->m_particle_system)
            m_effect->m_particle_system->m_position = point;
        if (m_timer - 1.0f <= 0.0f)
            Complete();
        return true;
    }
    Place(m_destination, 1.0f);
    m_timer -= AFTER_ARRIVAL_RATE * dt;
    if (m_fade)
        m_window->SetColor(1.0f, 1.0f, 1.0f, std::clamp(m_timer, 0.0f, 1.0f));
    if (!m_effect || !m_effect->m_particle_system)
        return false;
    const ParticleSystem& trail = *m_effect->m_particle_system;
    return trail.m_emitting || trail.m_live_count > 0;
}

void FlyItem::Complete() {
    const ProgressEntry record = m_record;
    m_record.m_kind = FLY_DONE;
    CompleteFlyRecord(record);
}
