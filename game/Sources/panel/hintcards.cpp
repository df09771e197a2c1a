// The panel's cards for the amulet and the medallion halves: their flights to the panel elements they
// unlock and the completions that record them in the profile, and the amulet given back to the lion.
#include "engine/core/logger.h"
#include "engine/model/modelinstance.h"
#include "game/Sources/location/location.h"
#include "game/Sources/panel/flyitem.h"
#include "game/Sources/panel/gamepanel.h"
#include "game/Sources/profile/playerprofile.h"
#include "gui/include/guiwindow.h"

namespace {

cVector3 ModelCentre(const GUIWindow* window) {
    ModelInstance* model = window ? window->m_visual.m_main : nullptr;
    if (!model)
        return cVector3();
    model->UpdateBoundingBox();
    return model->m_bounds.m_center;
}

} // namespace

void GamePanel::RegisterCardCompletions() {
    auto& handlers = FlyItemHandlers();
    auto flag = [this](const char* element, bool GameProgress::*member) {
        return [this, element, member](const ProgressEntry&) {
            SetChildVisible(element, true);
            if (PlayerProfile* profile = GetCurrentPlayerProfile())
                profile->m_progress.*member = true;
        };
    };
    handlers[FLY_MEDALLION_HALF] = flag("medalion_half", &GameProgress::m_medallion_half);
    handlers[FLY_MEDALLION_FULL] = flag("medalion_full", &GameProgress::m_medallion_full);
    handlers[FLY_AMULET] = flag("amulet", &GameProgress::m_amulet);
    handlers[FLY_SCENE_OBJECT] = [this](const ProgressEntry& record) {
        if (Location* location = m_game_logic ? m_game_logic->GetLocation() : nullptr)
            location->ShowObjectNow(record.m_text);
    };
}

bool GamePanel::AddPanelCard(const std::string& name, const cVector3& origin) {
    PlayerProfile* profile = GetCurrentPlayerProfile();
    if (name == "remove_locket_half") {
        if (profile)
            profile->m_progress.m_medallion_half = false;
        SetChildVisible("medalion_half", false);
        return true;
    }
    const char* element = nullptr;
    int32_t kind = FLY_DONE;
    if (name == "add_locket_half") {
        element = "medalion_half";
        kind = FLY_MEDALLION_HALF;
    } else if (name == "add_locket") {
        element = "medalion_full";
        kind = FLY_MEDALLION_FULL;
    } else if (name == "add_lion_amulet" || name == "remove_lion_amulet") {
        element = "amulet";
        kind = name == "add_lion_amulet" ? FLY_AMULET : FLY_SCENE_OBJECT;
    } else {
        return false;
    }
    GUIWindow* window = Child(element);
    const ModelInstance* model = window ? window->m_visual.m_main : nullptr;
    cVector3 from = origin;
    cVector3 to = ModelCentre(window);
    std::string text;
    if (kind == FLY_SCENE_OBJECT) {
        // The amulet goes back to the lion of the scene; without one nothing flies.
        Location* location = m_game_logic ? m_game_logic->GetLocation() : nullptr;
        ModelInstance* lion = location ? location->FindObjectModel("lion") : nullptr;
        if (profile)
            profile->m_progress.m_amulet = false;
        UpdateHintButtons();
        if (!lion) {
            QV_LOG_ERROR("card %s: no object lion", name.c_str());
            return true;
        }
        lion->UpdateBoundingBox();
        from = ModelCentre(window);
        to = lion->m_bounds.m_center + cVector3(0.0f, 9.0f, 0.0f);
        text = "lion";
    }
    auto flight = std::make_unique<FlyItem>(to, from, model, ProgressEntry{"", 0, text, FLY_DONE});
    flight->AttachEffect(m_fly_effect);
    flight->SetKind(kind);
    m_fly_items.push_back(std::move(flight));
    return true;
}
