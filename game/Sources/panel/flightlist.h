// FlightList: the panel's flying items in the order they started, each trailed by the panel's particle
// effect unless it brings its own. The panel updates them once per frame and saves the records of those
// still under way with the game.
#pragma once
#include "engine/core/maths/vector3.h"
#include "game/Sources/profile/gameprogress.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class FlyItem;
class ModelInstance;
class ParticleResource;

class FlightList {
public:
    static constexpr const char* FLY_EFFECT = "particle systems\\fly_effect";

    // Takes the trail every flight draws.
    FlightList();
    // The flights are deleted without completing; the trail is released.
    ~FlightList();
    FlightList(const FlightList&) = delete;
    FlightList& operator=(const FlightList&) = delete;

    // Starts a flight of that kind trailed by the panel's effect, appended to the list; the caller may set
    // its flags on the flight returned.
    FlyItem& Start(const cVector3& destination, const cVector3& origin, const ModelInstance* model,
                   const ProgressEntry& record, int32_t kind);
    // The same with a trail of its own (none when null).
    FlyItem& Start(const cVector3& destination, const cVector3& origin, const ModelInstance* model,
                   const ProgressEntry& record, int32_t kind, ParticleResource* trail);
    // One frame of every flight in list order; the finished ones are deleted.
    void Update(float dt);
    // Deletes every flight without completing it.
    void Clear();

    bool Empty() const { return m_flights.empty(); }
    size_t Count() const { return m_flights.size(); }
    const FlyItem& At(size_t index) const { return *m_flights.at(index); }
    // A flight whose record matches.
    bool Any(const std::function<bool(const ProgressEntry&)>& match) const;
    // The records of every flight in the list, completed or not, in list order.
    std::vector<ProgressEntry> Records() const;

private:
    std::vector<std::unique_ptr<FlyItem>> m_flights;
    ParticleResource* m_effect = nullptr; // one reference held
};
