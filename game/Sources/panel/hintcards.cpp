// The hint buttons and the panel's cards for the amulet and the medallion halves: a hint spent on a flight
// to the item search's target with its arrows, the cards' flights to the panel elements they unlock, the
// completions that record them in the profile, and the amulet given back to the lion.
#include "engine/core/logger.h"
#include "engine/core/matrix4.h"
#include "engine/core/resourcemanager.h"
#include "engine/model/modelinstance.h"
#include "engine/sound/soundplayer.h"
#include "engine/sound/soundresource.h"
#include "game/Sources/location/location.h"
#include "game/Sources/panel/flyitem.h"
#include "game/Sources/panel/gamepanel.h"
#include "game/Sources/profile/playerprofile.h"
#include "gui/include/guiformwindow.h"

#include <algorithm>

namespace {

cVector3 ModelCentre(const GUIWindow* window) {
    ModelInstance* model = window ? window->m_visual.m_main : nullptr;
    if (!model)
        return cVector3();
    model->UpdateBoundingBox();
    return model->m_bounds.m_center;
}

// A hint flight under way whose arrival shows the button.
bool HintFlightUnderWay(const FlightList& flights, int32_t index) {
    return flights.Any([index](const ProgressEntry& record) {
        return (record.m_kind == FLY_ADD_HINT || record.m_kind == FLY_HINT_BUTTON) && record.m_value == index;
    });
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
    if (name == "add_hint") {
        // The first button neither shown nor awaiting a hint; with none free the first button's picture
        // flies where it starts, and its arrival keeps the count at the maximum. A button counts as shown by
        // its own flag: a walk resumed as a level is entered runs before the panel is on the screen.
        int32_t index = 0;
        cVector3 to = origin;
        for (int32_t i = 0; i < HINT_BUTTONS; ++i) {
            if (m_hint_buttons[i] && !m_hint_buttons[i]->m_visible && !HintFlightUnderWay(m_flights, i)) {
                index = i;
                to = ModelCentre(m_hint_buttons[i]);
                break;
            }
        }
        GUIWindow* button = m_hint_buttons[index];
        m_flights.Start(to, origin, button ? button->m_visual.m_main : nullptr, ProgressEntry{"", index, "", FLY_DONE},
                        FLY_ADD_HINT);
        return true;
    }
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
        // The amulet goes back to the lion of the scene; without one nothing flies. It leaves the panel at
        // once, as its flag does, so that the panel shows what the profile holds.
        Location* location = m_game_logic ? m_game_logic->GetLocation() : nullptr;
        ModelInstance* lion = location ? location->FindObjectModel("lion") : nullptr;
        if (profile)
            profile->m_progress.m_amulet = false;
        SetChildVisible(element, false);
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
    m_flights.Start(to, from, model, ProgressEntry{"", 0, text, FLY_DONE}, kind);
    return true;
}

void GamePanel::BindHintButtons() {
    for (GUIWindow* button : m_hint_buttons)
        Bind(button, &GamePanel::OnHintButton);
    m_sound_success = cResourceManager::Instance()->GetSound("audio\\game\\success");
    m_sound_menu_click = cResourceManager::Instance()->GetSound("audio\\game\\menu_click");
    m_hint_arrows = {Child("hint_arrow_0"), Child("hint_arrow_1")};
    for (GUIWindow* arrow : m_hint_arrows) {
        if (!arrow)
            continue;
        arrow->SetColor(1.0f, 1.0f, 1.0f, 0.0f);
        arrow->SetVisible(false);
        // The arrows animate whenever they are faded in.
        if (ModelInstance* model = arrow->m_visual.m_main) {
            const auto anim = model->m_player.m_animations.find("anim");
            if (anim != model->m_player.m_animations.end())
                anim->second.loop = 1;
            model->m_player.SetAnimation("anim");
            model->m_player.Play();
        }
    }
}

void GamePanel::ShowHintButtonsNow() {
    const int hints = GetHints();
    for (int i = 0; i < HINT_BUTTONS; ++i) {
        if (m_hint_strokes[i])
            m_hint_strokes[i]->SetVisible(false);
        if (m_hint_buttons[i])
            m_hint_buttons[i]->SetVisible(i < hints);
    }
}

void GamePanel::UpdateHintButtons() {
    const int hints = GetHints();
    int shown = 0;
    int coming = 0;
    for (int32_t i = 0; i < HINT_BUTTONS; ++i) {
        if (!m_hint_buttons[i])
            continue;
        if (m_hint_buttons[i]->m_effective_visible)
            ++shown;
        else if (HintFlightUnderWay(m_flights, i))
            ++coming;
    }
    for (int32_t i = 0; i < HINT_BUTTONS && shown > hints; ++i) {
        if (m_hint_buttons[i] && m_hint_buttons[i]->m_effective_visible) {
            m_hint_buttons[i]->SetVisible(false);
            --shown;
        }
    }
    // A button already awaiting its hint gets no second flight; the completion shows each button.
    for (int32_t i = 0; i < HINT_BUTTONS && shown + coming < hints; ++i) {
        GUIWindow* button = m_hint_buttons[i];
        if (!button || button->m_effective_visible || HintFlightUnderWay(m_flights, i))
            continue;
        const cVector3 centre = ModelCentre(button);
        m_flights.Start(centre, centre, button->m_visual.m_main, ProgressEntry{"", i, "", FLY_DONE}, FLY_HINT_BUTTON);
        ++coming;
    }
}

void GamePanel::ShowHintButton(int32_t index) {
    cSoundPlayer::Instance()->Play(m_sound_success, false);
    if (index < 0 || index >= HINT_BUTTONS || !m_hint_buttons[index])
        return;
    m_hint_buttons[index]->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_hint_buttons[index]->SetVisible(true);
}

void GamePanel::AddHint(const ProgressEntry& record) {
    if (PlayerProfile* profile = GetCurrentPlayerProfile())
        profile->m_progress.m_hints = std::min(profile->m_progress.m_hints, MAX_HINTS - 1) + 1;
    ShowHintButton(record.m_value);
}

void GamePanel::OnHintArrived(const ProgressEntry& record) {
    ShowHintButton(record.m_value);
}

void GamePanel::OnHintButton(uintptr_t sender) {
    GUIWindow* button = reinterpret_cast<GUIWindow*>(sender);
    PlayerProfile* profile = GetCurrentPlayerProfile();
    if (m_hint_pointer)
        ShowTutorialPointer("", false, nullptr);
    cVector3 target;
    if (m_game_logic && m_game_logic->ShowHintEffect(m_form, target)) {
        const bool keep = profile && profile->m_cheat_mode && GetHints() <= 1;
        if (!keep && button) {
            button->SetVisible(false);
            if (profile)
                profile->m_progress.m_hints = std::max(profile->m_progress.m_hints, 1) - 1;
        }
        m_flights.Start(target, ModelCentre(button), button ? button->m_visual.m_main : nullptr, ProgressEntry{},
                        FLY_DONE);
    }
    cSoundPlayer::Instance()->Play(m_sound_menu_click, false);
}

void GamePanel::ShowItemHint(const std::string& item, const cVector3& target, ParticleResource* particles) {
    const InventoryEntry* entry = m_inventory->FindEntry(item);
    if (!entry || !entry->m_model) {
        ShowHintArrows(target, cVector3(), true);
        return;
    }
    entry->m_model->UpdateBoundingBox();
    const cVector3 centre = entry->m_model->m_bounds.m_center;
    m_flights.Start(centre, centre, entry->m_model, ProgressEntry{}, FLY_DONE, particles);
    ShowHintArrows(target, centre, false);
}

void GamePanel::ShowHintArrows(const cVector3& first, const cVector3& second, bool single) {
    const cVector3 points[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        GUIWindow* arrow = m_hint_arrows[i];
        if (!arrow)
            continue;
        if (i == 1 && single) {
            arrow->SetVisible(false);
            continue;
        }
        arrow->SetMatrix(cMatrix4::Translation(points[i]));
        arrow->MoveToFront(false);
        arrow->SetVisible(true);
    }
    m_arrow_timer = 5.0f;
}

void GamePanel::UpdateHintArrows(float dt) {
    m_arrow_timer -= dt;
    if (m_arrow_timer < 0.0f)
        return;
    const float step = m_arrow_timer > 1.0f ? 3.0f * dt : -3.0f * dt;
    for (GUIWindow* arrow : m_hint_arrows) {
        if (!arrow)
            continue;
        const cColor& colour = arrow->m_visual.GetColor();
        arrow->SetColor(colour.r, colour.g, colour.b, std::clamp(colour.a + step, 0.0f, 1.0f));
    }
}
