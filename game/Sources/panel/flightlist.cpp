/*
 * Owns the flying items from start to deletion: a start builds the flight, attaches its trail and
 * appends it, and the per-frame update drops it once its own update returns false. Completions run
 * inside that update, not on deletion.
 */
#include "game/Sources/panel/flightlist.h"

#include "engine/core/resources/resourcemanager.h"
#include "engine/particle/particleresource.h"
#include "game/Sources/panel/flyitem.h"

#include <algorithm>

FlightList::FlightList() : m_effect(cResourceManager::Instance()->GetParticle(FLY_EFFECT)) {}

FlightList::~FlightList() {
    // Flights go first, since their trails may be built from the template of the resource released
    // next.
    m_flights.clear();
    ReleaseResourceRef(m_effect);
}

FlyItem& FlightList::Start(const cVector3& destination, const cVector3& origin, const ModelInstance* model,
                           const ProgressEntry& record, int32_t kind) {
    return Start(destination, origin, model, record, kind, m_effect);
}

FlyItem& FlightList::Start(const cVector3& destination, const cVector3& origin, const ModelInstance* model,
                           const ProgressEntry& record, int32_t kind, ParticleResource* trail) {
    auto flight = std::make_unique<FlyItem>(destination, origin, model, record);
    flight->AttachEffect(trail);
    // Overwrites the kind copied from the record, so this argument picks the completion.
    flight->SetKind(kind);
    m_flights.push_back(std::move(flight));
    return *m_flights.back();
}

void FlightList::Update(float dt) {
    // A completion may start or end flights: walk by index over the list as it stands.
    for (size_t i = 0; i < m_flights.size();) {
        // After an erase the next flight moves into i, so i stays; flights appended meanwhile are
        // reached in this same pass.
        if (m_flights[i]->Update(dt))
            ++i;
        else
            m_flights.erase(m_flights.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void FlightList::Clear() {
    m_flights.clear();
}

bool FlightList::Any(const std::function<bool(const ProgressEntry&)>& match) const {
    // An arrived flight whose trail still fades has kind FLY_DONE here, no longer its starting
    // kind.
    return std::any_of(m_flights.begin(), m_flights.end(),
                       [&](const std::unique_ptr<FlyItem>& flight) { return match(flight->m_record); });
}

std::vector<ProgressEntry> FlightList::Records() const {
    std::vector<ProgressEntry> records;
    records.reserve(m_flights.size());
    for (const auto& flight : m_flights)
        records.push_back(flight->m_record);
    return records;
}
