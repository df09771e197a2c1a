// FlyItem: one gain on its way to where it will stay (an item to its slot, a card or a hint to its
// button): a copy of a model in a window of its own above the game, moved from its origin to its
// destination, slowing at the end, trailed by a particle effect, optionally growing on the way and fading
// after arrival. On arrival it runs its record's completion once.
#pragma once
#include "engine/core/maths/vector3.h"
#include "game/Sources/profile/gameprogress.h"

#include <functional>
#include <map>
#include <memory>

class GUIParticleEffect;
class GUIWindow;
class ModelInstance;
class ParticleResource;

// Completion kinds of a flight's record.
enum : int32_t {
    FLY_ADD_ITEM = 0,
    FLY_MAP = 1,
    FLY_ADD_HINT = 2,
    FLY_HINT_BUTTON = 3,
    FLY_LENS = 4,
    FLY_MEDALLION_HALF = 5,
    FLY_MEDALLION_FULL = 6,
    FLY_SCENE_OBJECT = 7,
    FLY_AMULET = 8,
    FLY_JOURNAL_PAGE = 9,
    FLY_DONE = 10,
};

using FlyCompletion = std::function<void(const ProgressEntry&)>;
// The completion of every kind, filled by the game panel; a kind without one completes with nothing.
std::map<int32_t, FlyCompletion>& FlyItemHandlers();
// Runs the completion registered for the record's kind; nothing for a kind without one.
void CompleteFlyRecord(const ProgressEntry& record);

class FlyItem {
public:
    // The timer at the start; the flight runs while it is above 1.
    static constexpr float START_TIMER = 1.7f;

    // A copy of model (none when null) flies in a window "fly_item" under "game_panel".
    FlyItem(const cVector3& destination, const cVector3& origin, const ModelInstance* model,
            const ProgressEntry& record);
    // The trail, the model copy, then the window.
    virtual ~FlyItem();
    FlyItem(const FlyItem&) = delete;
    FlyItem& operator=(const FlyItem&) = delete;

    // The trail, started at the origin; replaces an earlier one. Nothing without a resource.
    void AttachEffect(ParticleResource* resource);
    void SetKind(int32_t kind) { m_record.m_kind = kind; }
    // One frame; false when the flight is over and may be deleted.
    bool Update(float dt);
    // Runs the completion now, once.
    void Complete();
    // The point where the flight stands at timer t.
    cVector3 PositionAt(float timer) const;

    cVector3 m_destination;
    cVector3 m_origin;
    float m_timer = START_TIMER;
    float m_scale = 1.0f;
    bool m_grow = false;
    bool m_fade = false;
    GUIWindow* m_window = nullptr; // owned
    std::unique_ptr<GUIParticleEffect> m_effect;
    std::unique_ptr<ModelInstance> m_model;
    ProgressEntry m_record;

private:
    void Place(const cVector3& point, float growth);
};
